// SPDX-License-Identifier: GPL-3.0-or-later
// The list of results is written straight into one buffer: it must read
// back exactly as the JSON Qt writes for the same rows, which is what the
// results window and every other client were written against.

#include "ResultJson.h"
#include "ResultListHandler.h"
#include "TableQuery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace plimtok::server;

namespace {

// The answer as Qt's own writer makes it from the same rows.
QByteArray writtenByQt(const TableQuery& query, const std::vector<StoredResult>& rows) {
    // Each row goes through resultJson, the same function the read-back check uses. QJsonObject
    // sorts its keys, so the order they are listed in here has no effect on the bytes.
    QJsonArray results;
    for (const StoredResult& row : rows)
        results.append(resultJson(row));
    return QJsonDocument(QJsonObject{{"order", query.orderWord},
                                     {"name", query.name},
                                     {"page", query.page},
                                     {"pageSize", TableQuery::PageSize},
                                     {"results", results}})
        .toJson(QJsonDocument::Compact);
}

// Only the name, time and id vary by argument; the Cyrillic pass mark and the other fields are
// fixed, and the test overwrites the text ones where it needs awkward content.
StoredResult row(QString name, qint64 receivedAtMs, qint64 id = 906962) {
    return {id, std::move(name),       "не прошел,", 99791,
            55, "15.12.2026 23:00:00", receivedAtMs, "000000000000081f"};
}

} // namespace

// Compares resultListJson byte for byte with Qt's compact writer, once per data row and once for
// an empty page.
class ResultListJsonTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before the test of the same name, which then runs once for each row; the
    // column names must match its QFETCH calls.
    void theListReadsBackAsQtWritesIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("receivedAtMs");
        QTest::addColumn<qint64>("id");
        constexpr qint64 Received = 1'767'232'269'620; // 2026-01-01T02:31:09.620Z
        QTest::newRow("a Cyrillic name") << "Игрок2079" << Received << 1LL;
        QTest::newRow("empty") << "" << Received << 1LL;
        QTest::newRow("a quote and a backslash") << "a\"b\\c\\\\\"\"" << Received << 2LL;
        QTest::newRow("the short escapes") << QString("\b\f\n\r\t/") << Received << 3LL;
        QTest::newRow("other control characters")
            << QString::fromUtf16(u"\u0001\u001f\u0000x\u007f") << Received << 4LL;
        // These also probe UTF-8 lengths: U+00FF takes two bytes, U+0800 is the first to take
        // three and U+FFFF the last.
        QTest::newRow("line and paragraph separators")
            << QString::fromUtf16(u"\u2028\u2029\u00ff\u0800\uffff") << Received << 5LL;
        // Each of these characters is a surrogate pair in UTF-16 and four bytes in UTF-8, so the
        // two halves must be joined before encoding.
        QTest::newRow("outside the basic plane") << QString::fromUtf16(u"😀𝄞") << Received << 6LL;
        // The "a" keeps the high and low halves from forming a pair, and the last high half ends
        // the string, where looking ahead for a partner would run past the end.
        QTest::newRow("a surrogate without its other half")
            << (QString(QChar(0xd83d)) + "a" + QChar(0xde00) + QChar(0xd83d)) << Received << 14LL;
        QTest::newRow("markup") << "</script><b>&amp;" << Received << 7LL;
        // Each letter takes two bytes in UTF-8, so this text alone is 65,534 bytes, twice its
        // QChar count.
        QTest::newRow("the longest name") << QString(32'767, QChar(u'ж')) << Received << 8LL;
        QTest::newRow("the first moment") << "x" << 0LL << 9LL;
        // C++ division rounds toward zero: -1 / 1000 is 0 with remainder -1. The moment belongs to
        // 1969-12-31 at 23:59:59.999, so date arithmetic has to round down.
        QTest::newRow("a millisecond before 1970") << "x" << -1LL << 10LL;
        QTest::newRow("a leap day's last millisecond")
            << "x"
            << QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch()
            << 11LL;
        QTest::newRow("the last millisecond of 9999")
            << "x"
            << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch()
            << 12LL;
        // One millisecond after the row above, the year needs a fifth digit; the expected text is
        // whatever resultJson yields for it.
        QTest::newRow("beyond 9999")
            << "x" << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()
            << 13LL;
        // This is 2^53 + 1, which a double would round to 9007199254740992, so the id must stay an
        // integer all the way.
        QTest::newRow("an id past a double's integers")
            << "x" << Received << 9'007'199'254'740'993LL;
    }

    void theListReadsBackAsQtWritesIt() {
        QFETCH(QString, text);
        QFETCH(qint64, receivedAtMs);
        QFETCH(qint64, id);
        TableQuery query;
        query.orderWord = "level";
        query.name = text;
        query.page = 200'000;
        StoredResult tricky = row(text, receivedAtMs, id);
        tricky.passMark = text;
        tricky.playerDate = text;
        tricky.fingerprint = text;
        // A plain row comes first, then the awkward one twice, so it is written both before
        // another row and as the last.
        const std::vector<StoredResult> rows{row("Вася", 0, 1), tricky, tricky};

        const QByteArray written = resultListJson(query, rows);
        const QByteArray byQt = writtenByQt(query, rows);
        QCOMPARE(written, byQt);
        // And it is JSON a client reads back to the very same values.
        QJsonParseError error{};
        // A failed parse yields an empty object here, so the error is checked before the values
        // are.
        const QJsonObject read = QJsonDocument::fromJson(written, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(read["name"].toString(), text);
        QCOMPARE(read["results"].toArray().at(1).toObject(), resultJson(tricky));
    }

    // The literal pins the defaults and the key order too, which comparing the two writers alone
    // would miss if both changed together.
    void anEmptyPageIsAnEmptyList() {
        TableQuery query;
        QCOMPARE(resultListJson(query, {}), writtenByQt(query, {}));
        QCOMPARE(resultListJson(query, {}),
                 "{\"name\":\"\",\"order\":\"score\",\"page\":1,\"pageSize\":50,\"results\":[]}");
    }
};

// The tests need no windows, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(ResultListJsonTest)
#include "ResultListJsonTest.moc"
