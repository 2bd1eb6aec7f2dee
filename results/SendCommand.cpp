// SPDX-License-Identifier: GPL-3.0-or-later
#include "SendCommand.h"

#include "ReplayCheck.h"
#include "ReplayFinder.h"
#include "ReplayFolderPath.h"
#include "ReplayStatusChecker.h"
#include "ResultsFile.h"
#include "ServerAnswer.h"
#include "SharedServer.h"
#include "SharedTableAccess.h"

#include <QCryptographicHash>
#include <QEventLoop>

#include <ostream>
#include <stdexcept>

namespace plimtok {

namespace {

// Sends the results of a rating file to the shared table, one at a time and in file order. Each
// line must pass in turn: its replay checks, its bytes can be read, and its hash is not noted as
// already sent to this server; only then is it signed and posted. A nested event loop turns the
// asynchronous send into a blocking one, so the next result starts after the last answer. Accepted
// hashes are noted in the settings, which lets a later run skip them.
ServerAnswer sendAndWait(SharedServer& server, const QByteArray& replay, const SigningKey& key) {
    QEventLoop loop;
    ServerAnswer answer;
    server.sendReplay(replay, key, [&](const ServerAnswer& received) {
        answer = received;
        loop.quit();
    });
    loop.exec();
    return answer;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

// The status can only worsen from SendAllDone to SendSomeFailed as the loop runs. A line without a
// checked replay leaves it alone: one unchecked, one accepted and one refused result give 1, and
// without the refused one 0.
int sendCheckedResults(const QString& fileName, SharedTableAccess& access, std::ostream& out,
                       std::ostream& errors) {
    SharedServer* server = access.server();
    if (!server) {
        errors << "plimtok-results: сервер общего рейтинга не выбран: укажите его адрес "
                  "(--server URL) или отправьте результат из окна.\n";
        return SendImpossible;
    }
    const LoadedResults loaded = loadResultsFile(fileName.toStdString());
    if (!loaded.table) {
        errors << "plimtok-results: " << fileName.toStdString() << ": " << loaded.readerError
               << '\n';
        return SendImpossible;
    }
    // Filled when the first result really needs sending and reused after that, so a run with
    // nothing to send never asks for the key.
    std::optional<SigningKey> key;
    ReplayFinder replays(replayFolderPath());
    int exit = SendAllDone;
    for (const ResultTable::Result& result : loaded.table->results()) {
        const std::string line = resultLineText(*loaded.table, result);
        const ReplayCheck check = checkLine(replays, line);
        if (check.status != ReplayStatus::Checked) {
            const std::string word = statusWord(check.status);
            out << "не отправлен (" << (word.empty() ? "нет записи" : word) << ")\t" << line
                << '\n';
            continue;
        }
        const std::optional<FoundReplay> found = replays.find(line);
        if (!found || !found->unreadable.empty()) {
            out << "не отправлен (запись не читается)\t" << line << '\n';
            exit = SendSomeFailed;
            continue;
        }
        const QByteArray replay(found->bytes.data(), static_cast<qsizetype>(found->bytes.size()));
        // The hex SHA-256 of the replay's bytes, together with the server's base, is what wasSent
        // and noteSent go by. Both must get the same form, or sent results would be posted again.
        const QByteArray hash =
            QCryptographicHash::hash(replay, QCryptographicHash::Sha256).toHex();
        if (access.settings().wasSent(server->base(), hash)) {
            out << "уже отправлен\t" << line << '\n';
            continue;
        }
        if (!key) {
            try {
                key = access.key();
            } catch (const std::runtime_error& refused) {
                errors << "plimtok-results: " << refused.what() << '\n';
                return SendImpossible;
            }
        }
        const ServerAnswer answer = sendAndWait(*server, replay, *key);
        out << utf8(answer.sentence) << '\t' << line << '\n';
        if (answer.kind == ServerAnswer::Kind::Accepted ||
            answer.kind == ServerAnswer::Kind::AlreadyThere)
            access.settings().noteSent(server->base(), hash, answer.id);
        else
            exit = SendSomeFailed;
    }
    out.flush();
    return exit;
}

} // namespace plimtok
