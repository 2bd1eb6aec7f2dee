// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the table kept for a moment: never one read before this
// process's own change, never one older than the max-age, and never more
// than the bound however many pages are asked for.

#include "AnswerCache.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "ReadyAnswer.h"

#include <QTest>

using namespace plimtok::server;
using namespace std::chrono_literals;

namespace {

// Exercises AnswerCache by hand-fed times, with no sleeping: a reader takes a ticket before it
// reads, hands the page over with that ticket through keep(), and find() returns it or null.
// Calling tableChanged() between those steps makes earlier tickets and pages worthless. Pages
// built here are shared pointers, so the comparisons check that the very same object comes back,
// not an equal one. The last two tests leave the cache and check tablePageKey(), which decides
// whether a request has a key and which one.
std::shared_ptr<const ReadyAnswer> page(const QByteArray& body) {
    return ReadyAnswer::from(HttpResponse::bytes(200, body, "application/json"));
}

} // namespace

// Every time used is an offset from start_, so results do not depend on how fast the machine runs.
// Each test builds its own cache, and nothing carries over between them.
class AnswerCacheTest : public QObject {
    Q_OBJECT

    const AnswerCache::Clock::time_point start_ = AnswerCache::Clock::now();

  private slots:
    // The age counts from the ticket's time, and the limit itself is already too old: with a
    // max-age of 1000 ms the page is found at 999 ms and gone at 1000 ms. An unknown key gives
    // null.
    void aPageIsAnsweredUntilItIsAsOldAsTheMaxAge() {
        AnswerCache cache(1000ms, 64);
        const auto kept = page("first");
        cache.keep("k", cache.ticket(start_), kept);
        QCOMPARE(cache.find("k", start_ + 999ms), kept);
        QCOMPARE(cache.find("k", start_ + 1000ms), nullptr);
        QCOMPARE(cache.find("other", start_), nullptr);
    }

    void aPageReadBeforeTheProcesssOwnChangeIsNeverAnswered() {
        AnswerCache cache(1000ms, 64);
        cache.keep("kept before", cache.ticket(start_), page("old"));
        // A reader takes its ticket, a writer commits meanwhile, and the
        // reader's page (read before the commit, maybe) arrives after it.
        const AnswerCache::Ticket readAs = cache.ticket(start_ + 1ms);
        // The change reaches both ways: it drops the page already kept and voids the ticket still
        // in a reader's hands. Both lookups come at 2 ms, far below the 1000 ms limit, so age
        // cannot be what hides the pages.
        cache.tableChanged();
        cache.keep("k", readAs, page("read before the change"));
        QCOMPARE(cache.find("k", start_ + 2ms), nullptr);
        QCOMPARE(cache.find("kept before", start_ + 2ms), nullptr);
        // Read after it, it is kept again.
        const auto fresh = page("read after");
        cache.keep("k", cache.ticket(start_ + 3ms), fresh);
        QCOMPARE(cache.find("k", start_ + 4ms), fresh);
    }

    // The order of the tickets decides, not the order of the keep() calls. The slow reader's
    // ticket is from 0 ms and the other from 5 ms, so the page arriving last is dropped. At 6 ms
    // both would still be young enough to answer.
    void aSlowReaderDoesNotReplaceANewerPage() {
        AnswerCache cache(1000ms, 64);
        const AnswerCache::Ticket slow = cache.ticket(start_);
        const auto newer = page("newer");
        cache.keep("k", cache.ticket(start_ + 5ms), newer);
        cache.keep("k", slow, page("older"));
        QCOMPARE(cache.find("k", start_ + 6ms), newer);
    }

    void aCrawlerDisplacesOnlyTheOldestPages() {
        // The long max-age leaves the bound of 4 as the only reason for a page to disappear: at 20
        // ms none of the ten is near 60 seconds old.
        AnswerCache cache(60'000ms, 4);
        for (int i = 0; i < 10; ++i)
            cache.keep(QByteArray::number(i), cache.ticket(start_ + i * 1ms),
                       page(QByteArray::number(i)));
        const auto now = start_ + 20ms;
        int kept = 0;
        for (int i = 0; i < 10; ++i)
            kept += cache.find(QByteArray::number(i), now) ? 1 : 0;
        // Tickets are 1 ms apart, so pages 0 to 5 are the oldest six and have to go. Finding 6 as
        // well as 9 shows that the survivors reach back to the fourth newest.
        QCOMPARE(kept, 4);
        QVERIFY(cache.find("9", now));
        QVERIFY(cache.find("6", now));
    }

    // Even a lookup at the ticket's own instant finds nothing, because an age of 0 is not below a
    // limit of 0.
    void aMaxAgeOfZeroKeepsNothing() {
        AnswerCache cache(0ms, 64);
        QVERIFY(!cache.keepsAnything());
        cache.keep("k", cache.ticket(start_), page("x"));
        QCOMPARE(cache.find("k", start_), nullptr);
    }

    // A request is worth keeping only if tablePageKey() gives it a key, so each row states whether
    // one is expected. Method, path and order can each rule it out alone.
    void onlyTheTablesPagesThatWouldBeAnsweredAreKept_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the API's list")
            << QByteArray("GET") << QByteArray("/api/results") << QByteArray("score") << true;
        QTest::newRow("HEAD of it")
            << QByteArray("HEAD") << QByteArray("/api/results") << QByteArray("score") << true;
        QTest::newRow("the web page")
            << QByteArray("GET") << QByteArray("/") << QByteArray("date") << true;
        QTest::newRow("an upload")
            << QByteArray("POST") << QByteArray("/api/results") << QByteArray("score") << false;
        // The path has to match as a whole; starting with the list's path is not enough.
        QTest::newRow("one result")
            << QByteArray("GET") << QByteArray("/api/results/1") << QByteArray("score") << false;
        // An order outside the known ones gets no key, so made-up values cannot fill the cache
        // with entries.
        QTest::newRow("an unknown order")
            << QByteArray("GET") << QByteArray("/api/results") << QByteArray("name") << false;
    }

    void onlyTheTablesPagesThatWouldBeAnsweredAreKept() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, order);
        QFETCH(bool, kept);
        const HttpRequest request = HttpRequest(method, path).withQuery("order", order);
        QCOMPARE(tablePageKey(request).has_value(), kept);
    }

    void eachPageHasAKeyOfItsOwn() {
        // A missing key becomes "none" here but "no key" in the comparison below, so two requests
        // without a key could not pass as equal.
        const auto key = [](const QByteArray& path, const QByteArray& name,
                            const QByteArray& page) {
            return tablePageKey(
                       HttpRequest("GET", path).withQuery("name", name).withQuery("page", page))
                .value_or("none");
        };
        // An empty name and page 1 are the defaults: spelling them out gives the same key as a
        // bare request, and both share one kept page.
        QCOMPARE(key("/api/results", "", "1"),
                 tablePageKey(HttpRequest("GET", "/api/results")).value_or("no key"));
        QVERIFY(key("/api/results", "", "1") != key("/", "", "1"));
        QVERIFY(key("/api/results", "", "1") != key("/api/results", "", "2"));
        // Names differing only in letter case keep separate keys.
        QVERIFY(key("/api/results", "a", "1") != key("/api/results", "A", "1"));
        // A name holding the key's own separators takes no other page's key.
        QVERIFY(key("/api/results", "a\n2", "1") != key("/api/results", "a", "2"));
    }
};

// Nothing here touches a window, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(AnswerCacheTest)
#include "AnswerCacheTest.moc"
