// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's parts: the one escaping function, the templates that use
// it, the pages' answers over a real SQLite store (their ranks and page
// links, their refusals, their policy) and the length of a recording.
#include "ApiRouter.h"
#include "HtmlEscape.h"
#include "HttpRequest.h"
#include "PageTemplate.h"
#include "PlayedReplay.h"
#include "RecordingLength.h"
#include "ReplayFile.h"
#include "ReplayPlayback.h"
#include "ResultStore.h"
#include "ScratchFolder.h"
#include "ServerLimits.h"
#include "UploadGuards.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace plimtok;
using namespace plimtok::server;

namespace {

// Checks the web pages inside the test process: requests go straight to handleRequest over a real
// store, with no socket between. result() derives a whole row from one number, freshStore() fills
// a new SQLite store with such rows, and get() asks that store for a page. A test must call
// freshStore() before get(), because the store pointer starts null. The tests of escaping,
// templates and recording length need no store.
NewResult result(int number, const QString& name, int score) {
    // Numbers 20 apart share a key, and so a fingerprint: 3 and 23 both give 32 bytes of 'd',
    // which is 6464646464646464 as 16 hex digits.
    const QByteArray key(32, static_cast<char>('a' + number % 20));
    // The number padded with zeros to 64 characters, so that results with the same key still
    // differ in their hash and replay.
    const QByteArray hash = QByteArray::number(number).rightJustified(64, '0');
    return {key,
            key.toHex().left(16),
            name,
            "Прошел!",
            score,
            1 + number % 9,
            "15.12.2026 0:00:1",
            1000 + number,
            hash,
            "replay " + hash};
}

} // namespace

class WebPageTest : public QObject {
    Q_OBJECT

    test::ScratchFolder scratch_;
    std::unique_ptr<ResultStore> store_;
    ServerLimits limits_;
    // Must stay declared after limits_: members are initialized in the order of declaration, and
    // this one is built from it.
    UploadGuards guards_{limits_};
    // Never reset, so every store of the run gets a file name of its own and starts without rows
    // from an earlier test.
    int stores_ = 0;

    HttpResponse get(const QByteArray& path,
                     const std::vector<std::pair<QByteArray, QByteArray>>& query = {}) {
        HttpRequest request("GET", path);
        for (const auto& [name, value] : query)
            request.withQuery(name, value);
        return handleRequest(request, *store_, guards_);
    }

    // The score is the index itself, except that every seventh result, from index 0 on, gets 100.
    // With 50 results that makes eight ties at the top (0, 7, 14 to 49), and 48 comes next.
    void freshStore(int results) {
        const QString name = QString("web-%1").arg(++stores_);
        // Destroys the old store first; the assignment below would otherwise build the new one
        // while the old one is still open.
        store_.reset();
        store_ = std::make_unique<ResultStore>(
            DatabaseUrl::parse("sqlite:" + scratch_.filePath(name + ".sqlite")), name);
        store_->migrate();
        for (int i = 0; i < results; ++i)
            store_->add(result(i, QString("Игрок%1").arg(i), i % 7 == 0 ? 100 : i));
    }

  private slots:
    // Qt Test fills the table from this slot, then runs the slot of the same name without _data
    // once for each row.
    void escapingLeavesNoCharacterThatEndsAnElementOrAnAttribute_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "Вася 12"
                               << "Вася 12";
        QTest::newRow("a script") << "<script>alert(1)</script>"
                                  << "&lt;script&gt;alert(1)&lt;/script&gt;";
        // The quote would close the attribute and the bracket its tag. Only these characters
        // change; letters, equals signs and parentheses stay as typed.
        QTest::newRow("out of an attribute") << "\"><img src=x onerror=alert(2)>"
                                             << "&quot;&gt;&lt;img src=x onerror=alert(2)&gt;";
        QTest::newRow("single quotes") << "' onfocus='x"
                                       << "&#39; onfocus=&#39;x";
        // An entity the player typed stays the text it was.
        QTest::newRow("an entity") << "&lt;b&gt;"
                                   << "&amp;lt;b&amp;gt;";
        QTest::newRow("empty") << ""
                               << "";
    }
    void escapingLeavesNoCharacterThatEndsAnElementOrAnAttribute() {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(htmlEscape(text), html);
    }

    void aTemplateEscapesTextsAndKeepsMarkupItMade() {
        const Html inner = fillTemplate(u"<b>{{name}}</b>", {{u"name", QString("<i>")}});
        QCOMPARE(inner.markup(), "<b>&lt;i&gt;</b>");
        // The type of the value decides: a QString is escaped, an Html goes in as it stands.
        // Escaping inner a second time would turn its &lt;i&gt; into &amp;lt;i&amp;gt;.
        const Html outer = fillTemplate(u"<p title=\"{{title}}\">{{inner}}</p>",
                                        {{u"title", QString("\"x\"")}, {u"inner", inner}});
        QCOMPARE(outer.markup(), "<p title=\"&quot;x&quot;\"><b>&lt;i&gt;</b></p>");
        // A placeholder with no value, or with no closing braces, is a mistake in the calling
        // code, so it throws instead of leaving a gap in the page.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, fillTemplate(u"<p>{{missing}}</p>", {}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, fillTemplate(u"<p>{{open</p>", {}));
    }

    void theTableRanksBestFirstAndLinksANextPageOnlyWhenThereIsOne_data() {
        QTest::addColumn<int>("results");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("previous");
        QTest::newRow("none") << 0 << QByteArray("1") << 0 << false << false;
        // A page holds 50 rows, so this is the largest table without a next link, and 51 results
        // are the fewest with one.
        QTest::newRow("a page exactly") << 50 << QByteArray("1") << 50 << false << false;
        QTest::newRow("one more") << 51 << QByteArray("1") << 50 << true << false;
        QTest::newRow("the one more") << 51 << QByteArray("2") << 1 << false << true;
        // A page number past the end is not an error: the answer is still 200, with no rows and
        // with a link back.
        QTest::newRow("past the end") << 51 << QByteArray("3") << 0 << false << true;
    }
    void theTableRanksBestFirstAndLinksANextPageOnlyWhenThereIsOne() {
        QFETCH(int, results);
        QFETCH(QByteArray, page);
        QFETCH(int, rows);
        QFETCH(bool, next);
        QFETCH(bool, previous);
        freshStore(results);
        const HttpResponse answer = get("/", {{"page", page}});
        QCOMPARE(answer.status(), 200);
        const QString html = QString::fromUtf8(answer.body());
        // Counts rows by the exact text that opens each one, newline included, so a change of
        // whitespace in the row's template changes this count too.
        QCOMPARE(html.count("<tr>\n<td data-label=\"Место\""), rows);
        QCOMPARE(html.contains("rel=\"next\""), next);
        QCOMPARE(html.contains("rel=\"prev\""), previous);
        // Ranks are read only where the page starts at the top of a table that has rows, which
        // here means the cases of 50 and 51 results.
        if (results > 0 && page == "1") {
            // The best score first, ranked 1, and ties share their rank.
            const QRegularExpression ranks("data-label=\"Место\" class=\"number\">(\\d+)<");
            QStringList shown;
            for (const auto& match : ranks.globalMatch(html))
                shown << match.captured(1);
            // The eight results with a score of 100 all rank 1. The ninth row ranks 9 and not 2,
            // because a rank counts the results ahead of it, ties included.
            QCOMPARE(shown.mid(0, 9).join(' '), "1 1 1 1 1 1 1 1 9");
        }
    }

    void thePageLinksKeepTheOrderAndTheSearch() {
        freshStore(120);
        const QString html = QString::fromUtf8(
            get("/", {{"order", "level"}, {"name", "Игрок1"}, {"page", "1"}}).body());
        // Игрок1, Игрок10..19 and Игрок100..119: 31 results, one page.
        QCOMPARE(html.count("<tr>\n<td data-label=\"Место\""), 31);
        // The link to another order keeps the search, as percent-encoded UTF-8, and ends right
        // after it, so it names no page. The ampersand is an entity because it stands inside an
        // attribute.
        QVERIFY(html.contains("href=\"/?order=date&amp;name=%D0%98%D0%B3%D1%80%D0%BE%D0%BA1\""));
        QVERIFY(html.contains("value=\"Игрок1\""));
        // The hidden field sends the current order along when the search form is submitted.
        QVERIFY(html.contains("<input type=\"hidden\" name=\"order\" value=\"level\">"));
        // This search matches all 120 results, so there is a second page. No order was asked for,
        // and the link names none.
        const QString second = QString::fromUtf8(get("/", {{"name", "Игрок"}}).body());
        QVERIFY(second.contains("href=\"/?name=%D0%98%D0%B3%D1%80%D0%BE%D0%BA&amp;page=2\""));
    }

    void everyPageForbidsScriptsAndABadAddressIsAPageToo_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<int>("status");
        QTest::newRow("the table") << QByteArray("/") << QByteArray() << 200;
        QTest::newRow("a result") << QByteArray("/results/3") << QByteArray() << 200;
        // The fingerprint of the key that result() makes for number 3, one of the ten results
        // stored below.
        QTest::newRow("a player") << QByteArray("/players/" + QByteArray(32, 'd').toHex().left(16))
                                  << QByteArray() << 200;
        QTest::newRow("an unknown order") << QByteArray("/") << QByteArray("name") << 400;
        QTest::newRow("no such result") << QByteArray("/results/999") << QByteArray() << 404;
        // The leading zero makes the address malformed, hence 400; 999 above is well formed but
        // has no row, hence 404.
        QTest::newRow("not a result number") << QByteArray("/results/01") << QByteArray() << 400;
        QTest::newRow("not a fingerprint") << QByteArray("/players/<b>") << QByteArray() << 400;
        QTest::newRow("no such player")
            << QByteArray("/players/0123456789abcdef") << QByteArray() << 404;
        QTest::newRow("no such page") << QByteArray("/nowhere") << QByteArray() << 404;
    }
    void everyPageForbidsScriptsAndABadAddressIsAPageToo() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, order);
        QFETCH(int, status);
        freshStore(10);
        // An empty order column means that the parameter is left out, not that it is sent empty.
        const HttpResponse answer = order.isEmpty() ? get(path) : get(path, {{"order", order}});
        QCOMPARE(answer.status(), status);
        QCOMPARE(answer.header("Content-Type"), "text/html; charset=utf-8");
        const QByteArray policy = answer.header("Content-Security-Policy");
        QVERIFY(policy.startsWith("default-src 'none';"));
        // Scripts fall back to default-src, which is 'none'. A script directive could loosen that,
        // so the policy must not mention one.
        QVERIFY(!policy.contains("script"));
        QVERIFY(answer.body().startsWith("<!DOCTYPE html>"));
        QVERIFY(!answer.body().contains("<script"));
    }

    void theApiKeepsItsOwnAnswers() {
        freshStore(1);
        QCOMPARE(get("/api/nowhere").header("Content-Type"), "application/json; charset=utf-8");
        // The path exists but takes no POST, so the answer is 405 and not 404.
        QCOMPARE(handleRequest(HttpRequest("POST", "/"), *store_, guards_).status(), 405);
        QCOMPARE(get("/style.css").header("Content-Type"), "text/css; charset=utf-8");
    }

    // Measures one replay in two ways, by recordingLength() from its bytes and by playing its
    // records through, and expects the same games and ticks from both.
    void aRecordingsLengthCountsTheGamesTheWatcherMarks() {
        test::PlayPlan plan;
        plan.milliseconds = 4 * 60'000;
        plan.level = 20;
        const std::string bytes = test::playedReplay(plan);
        const std::optional<RecordingLength> counted = recordingLength(bytes);
        QVERIFY(counted);
        const RecordingLength length = counted.value_or(RecordingLength{});
        ReplayFile replay;
        QCOMPARE(decodeReplay(bytes, replay), ReplayReading::Read);
        ReplayPlayback watched(replay.records);
        // A bound far beyond a recording of four minutes, so the playback runs to its end, as the
        // next line confirms.
        watched.playUntil(1e12);
        QVERIFY(watched.finished());
        const auto& marks = watched.marks();
        const auto starts = std::count_if(marks.begin(), marks.end(), [](const TimelineMark& m) {
            return m.kind == TimelineMark::Kind::GameStart;
        });
        // With a single game, a count stuck at 1 would pass the comparison below.
        QVERIFY(starts > 1);
        QCOMPARE(length.games, starts);
        QCOMPARE(length.ticks, watched.run().ticksPlayed());
        QVERIFY(length.milliseconds <= plan.milliseconds);
        // The recording may end up to two seconds before the plan does: here the length must be
        // over 238000 and at most 240000 milliseconds.
        QVERIFY(length.milliseconds > plan.milliseconds - 2'000);

        // A single missing byte must give no length at all, not the length of what remains.
        QVERIFY(!recordingLength(bytes.substr(0, bytes.size() - 1)));
        QVERIFY(!recordingLength("not a replay"));
    }
};

QTEST_MAIN(WebPageTest)
#include "WebPageTest.moc"
