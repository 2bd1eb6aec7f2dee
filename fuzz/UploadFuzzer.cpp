// SPDX-License-Identifier: GPL-3.0-or-later
// Any upload to the results server, from its headers and body through the
// signature, the replay's decoding and play, to the verdict and the store
// (SQLite in a scratch file). The input is
//   byte 0     how it is signed: bit 0 the body signed by a key of the
//              fuzzer's own (so mutated bodies get past the signature to the
//              replay), bit 1 by a second key (the same names from another
//              player), bit 2 the key header left out, bit 3 the signature
//              header left out, bit 4 an address of its own (the
//              per-address limits)
//   byte 1, 2  lengths of raw X-Plimtok-Key and X-Plimtok-Signature values
//              taken from the input when the body is not signed
//   the rest   those values, then the body
// The server must answer every input with a status of the API and a JSON
// body that says why, never 500; it may accept (201, 200) only a replay the
// rules library itself proves against its own line, and the same upload
// sent again must then find the same result.
#include "DatabaseUrl.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "PlayerKey.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ResultStore.h"
#include "ServerLimits.h"
#include "UploadGuards.h"
#include "UploadHandler.h"

#include <sodium.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace plimtok;
using namespace plimtok::server;

namespace {

struct Key {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};

    explicit Key(unsigned char number) {
        std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
        seed[0] = number;
        crypto_sign_seed_keypair(publicKey.data(), secretKey.data(), seed.data());
    }
    QByteArray publicBase64() const {
        return QByteArray(reinterpret_cast<const char*>(publicKey.data()),
                          static_cast<qsizetype>(publicKey.size()))
            .toBase64();
    }
    QByteArray signatureBase64(const QByteArray& message) const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<unsigned long long>(message.size()), secretKey.data());
        return QByteArray(reinterpret_cast<const char*>(signature.data()), signature.size())
            .toBase64();
    }
};

struct ServerUnderFuzz {
    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<ResultStore> store;
    std::unique_ptr<UploadGuards> guards;
    Key first{1};
    Key second{2};
};

ServerUnderFuzz* underFuzz = nullptr;

bool isAnswerOfTheApi(int status) {
    switch (status) {
    case 200:
    case 201:
    case 400:
    case 401:
    case 409:
    case 413:
    case 422:
    case 429:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    underFuzz = new ServerUnderFuzz;
    underFuzz->application = std::make_unique<QCoreApplication>(*argc, *argv);
    prepareCrypto();
    const QString folder = QDir::tempPath() + "/plimtok-upload-fuzzer-" +
                           QString::number(QCoreApplication::applicationPid());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    underFuzz->store = std::make_unique<ResultStore>(
        DatabaseUrl::parse("sqlite:" + folder + "/server.sqlite"), "fuzz");
    underFuzz->store->migrate();
    // The per-address limits open wide but for bit 4's own address: the
    // fuzzer sends thousands of uploads a second from one place.
    ServerLimits limits;
    limits.uploadsPerMinute = 1'000'000;
    limits.verificationMsPerMinute = 3'600'000;
    underFuzz->guards = std::make_unique<UploadGuards>(limits);
    std::atexit([] {
        QDir(QDir::tempPath() + "/plimtok-upload-fuzzer-" +
             QString::number(QCoreApplication::applicationPid()))
            .removeRecursively();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::uint8_t how = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t keyLength = std::min<std::size_t>(data[1], rest.size());
    const QByteArray rawKey = QByteArray::fromStdString(std::string(rest.substr(0, keyLength)));
    rest.remove_prefix(keyLength);
    const std::size_t signatureLength = std::min<std::size_t>(data[2], rest.size());
    const QByteArray rawSignature =
        QByteArray::fromStdString(std::string(rest.substr(0, signatureLength)));
    rest.remove_prefix(signatureLength);
    const QByteArray body(rest.data(), static_cast<qsizetype>(rest.size()));

    HttpRequest request("POST", "/api/replays");
    request.withBody(body).withPeerAddress((how & 16) != 0 ? "10.0.0.16" : "127.0.0.1");
    const Key* signer = (how & 1) != 0   ? &underFuzz->first
                        : (how & 2) != 0 ? &underFuzz->second
                                         : nullptr;
    if ((how & 4) == 0)
        request.withHeader("X-Plimtok-Key", signer ? signer->publicBase64() : rawKey);
    if ((how & 8) == 0)
        request.withHeader("X-Plimtok-Signature",
                           signer ? signer->signatureBase64(body) : rawSignature);

    const HttpResponse response = handleUpload(request, *underFuzz->store, *underFuzz->guards);
    if (!isAnswerOfTheApi(response.status()))
        __builtin_trap();
    const QJsonObject json = QJsonDocument::fromJson(response.body()).object();
    const bool accepted = response.status() == 200 || response.status() == 201;
    if (!accepted) {
        if (!json.value("error").isString() || json.value("error").toString().isEmpty())
            __builtin_trap();
        return 0;
    }
    // Accepted: only a replay the rules prove, signed by one of our keys.
    ReplayFile replay;
    const std::string_view bytes(body.constData(), static_cast<std::size_t>(body.size()));
    if (signer == nullptr || decodeReplay(bytes, replay) != ReplayReading::Read ||
        checkReplay(replay.line, bytes).status != ReplayStatus::Checked)
        __builtin_trap();
    const qint64 id = json.value("id").toInteger();
    if (id <= 0)
        __builtin_trap();
    const HttpResponse again = handleUpload(request, *underFuzz->store, *underFuzz->guards);
    if (again.status() != 200 ||
        QJsonDocument::fromJson(again.body()).object().value("id").toInteger() != id)
        __builtin_trap();
    return 0;
}
