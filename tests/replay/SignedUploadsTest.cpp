// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignedUploads.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QTest>

#include <set>

using namespace plimtok;
using namespace plimtok::test;

// The uploads the server's tests and benchmarks send: if they were not
// replays the game would write, or not signed the way the results window
// signs, every figure would measure refusals.
class SignedUploadsTest : public QObject {
    Q_OBJECT

  private slots:
    // Six uploads from four players must each decode, carry the right player's name and pass the
    // check against the line stored inside them.
    void everyUploadIsADistinctReplayThatChecksAgainstItsOwnLine() {
        UploadsPlan plan;
        plan.count = 6;
        plan.players = 4;
        plan.threads = 3;
        plan.play.milliseconds = 60'000;
        const auto uploads = makeSignedUploads(plan);
        QCOMPARE(uploads.size(), 6U);
        std::set<std::string> bodies;
        for (std::size_t i = 0; i < uploads.size(); ++i) {
            ReplayFile replay;
            QCOMPARE(decodeReplay(uploads[i].body, replay), ReplayReading::Read);
            // Players repeat in turn: uploads 0 to 5 belong to players 1, 2, 3, 4, 1, 2.
            const std::string name = "Нагрузка" + std::to_string(i % 4 + 1);
            // rfind from position 0 is a starts-with test. The space after the name keeps player 1
            // from matching a longer number such as 10.
            QVERIFY2(replay.line.rfind("Имя:" + name + " ", 0) == 0, replay.line.c_str());
            const ReplayCheck check = checkReplay(replay.line, uploads[i].body);
            QVERIFY2(check.status == ReplayStatus::Checked, check.reason.c_str());
            bodies.insert(uploads[i].body);
        }
        // A set drops equal bodies, so a smaller size means two uploads were the same, for
        // instance the two of player 1.
        QCOMPARE(bodies.size(), uploads.size());
        // The same plan plays the same replays again.
        QCOMPARE(makeSignedUploads(plan)[5].body, uploads[5].body);
    }

    void theHeadersCarryTheKeyAndADetachedSignatureOverTheBody() {
        UploadsPlan plan;
        plan.count = 2;
        plan.players = 2;
        plan.play.milliseconds = 10'000;
        const auto uploads = makeSignedUploads(plan);
        for (const SignedUpload& upload : uploads) {
            // With this option a malformed text decodes to an empty array, which the size checks
            // below then catch.
            const QByteArray key = QByteArray::fromBase64(QByteArray::fromStdString(upload.key),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            const QByteArray signature =
                QByteArray::fromBase64(QByteArray::fromStdString(upload.signature),
                                       QByteArray::AbortOnBase64DecodingErrors);
            // The Ed25519 sizes. They are checked before verifying, because
            // crypto_sign_verify_detached takes no length for the key or the signature and reads
            // these fixed amounts.
            QCOMPARE(key.size(), 32);
            QCOMPARE(signature.size(), 64);
            const auto* message = reinterpret_cast<const unsigned char*>(upload.body.data());
            QCOMPARE(crypto_sign_verify_detached(
                         reinterpret_cast<const unsigned char*>(signature.constData()), message,
                         upload.body.size(),
                         reinterpret_cast<const unsigned char*>(key.constData())),
                     0);
            std::string changed = upload.body;
            // Flipping the lowest bit of the last byte is the smallest change, and it keeps the
            // length. The call returns 0 only for a matching signature, so the changed body must
            // give something else.
            changed.back() ^= 1;
            QVERIFY(crypto_sign_verify_detached(
                        reinterpret_cast<const unsigned char*>(signature.constData()),
                        reinterpret_cast<const unsigned char*>(changed.data()), changed.size(),
                        reinterpret_cast<const unsigned char*>(key.constData())) != 0);
        }
        // Two uploads from two players, so each is signed with a different key.
        QVERIFY(uploads[0].key != uploads[1].key);
        // The fingerprint: the first 8 bytes of the key's SHA-256, in hex.
        const QByteArray key = QByteArray::fromBase64(QByteArray::fromStdString(uploads[0].key));
        // Eight bytes make 16 hex digits, and toHex writes them in lower case, so the fingerprint
        // must be lower case too.
        QCOMPARE(QByteArray::fromStdString(uploads[0].fingerprint),
                 QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(8).toHex());
    }
};

QTEST_GUILESS_MAIN(SignedUploadsTest)
#include "SignedUploadsTest.moc"
