// SPDX-License-Identifier: GPL-3.0-or-later
// The table of results in the database itself, SQLite or the scratch
// PostgreSQL (PLIMTOK_TEST_STORE): the schema it makes, one row per replay,
// names owned by the first key, the orders and the name search, withdrawal,
// and hostile text kept as text.

#include "ResultStore.h"
#include "ScoreCountFolder.h"
#include "ScratchFolder.h"
#include "TestDatabase.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace plimtok;
using namespace plimtok::server;

namespace {

NewResult result(const QByteArray& key, const QString& name, int score, int level,
                 qint64 receivedAtMs) {
    const QByteArray hash =
        QByteArray::number(qHash(key + name.toUtf8() + QByteArray::number(score) +
                                 QByteArray::number(level) + QByteArray::number(receivedAtMs)),
                           16)
            .rightJustified(64, '0');
    return {key,   key.toHex().left(16), name,         "не жулил", score,
            level, "15.12.2026 0:00:1",  receivedAtMs, hash,       "replay of " + hash};
}

QStringList namesOf(const std::vector<StoredResult>& results) {
    QStringList names;
    for (const StoredResult& stored : results)
        names << stored.name;
    return names;
}

// The value of a lookup the test expects to find; a throw fails the test.
template <typename T> T found(const std::optional<T>& lookup) {
    if (!lookup)
        throw std::runtime_error("nothing found where a row was expected");
    return *lookup;
}

const QByteArray KeyA(32, 'a');
const QByteArray KeyB(32, 'b');

} // namespace

class ResultStoreTest : public QObject {
    Q_OBJECT

    test::ScratchFolder scratch_;
    std::unique_ptr<ResultStore> store_;
    int connections_ = 0;

    // The connection of the store the test function was given.
    QSqlDatabase connection() const {
        return QSqlDatabase::database("store-" + QString::number(connections_));
    }

    // What a rank must agree with, counted row by row.
    qint64 resultsAbove(int score) const {
        QSqlQuery count(connection());
        count.prepare("SELECT COUNT(*) FROM results WHERE score > ?");
        count.addBindValue(score);
        if (!count.exec() || !count.next())
            throw std::runtime_error("cannot count the results");
        return count.value(0).toLongLong();
    }

    std::unique_ptr<ResultStore> connect(const QString& url) {
        auto store = std::make_unique<ResultStore>(DatabaseUrl::parse(url),
                                                   "store-" + QString::number(++connections_));
        store->migrate();
        return store;
    }

  private slots:
    void init() {
        const QString testName =
            QString::fromLatin1(QTest::currentTestFunction()).left(40).remove('_');
        store_ = connect(test::TestDatabase::freshUrl(scratch_.path(), testName));
    }
    void cleanup() { store_.reset(); }

    void migratingTwiceKeepsTheRowsAndANewerSchemaIsRefused() {
        store_->add(result(KeyA, "Вася", 10, 3, 1000));
        // A second server on the same database finds the schema in place.
        store_->migrate();
        QCOMPARE(store_->page(ResultOrder::Score, {}, 1, 50).size(), std::size_t(1));

        QSqlQuery bump(connection());
        QVERIFY(bump.exec("UPDATE schema_version SET version = version + 1"));
        QVERIFY_THROWS_EXCEPTION(StoreUnavailable, store_->migrate());
    }

    // A database an older schema made is brought up to date with its rows:
    // the counts the ranks are read from start from the results already
    // there, and every name is folded as the search folds it, one whose
    // results were all withdrawn too; on PostgreSQL the trigram index of
    // the search moves from the results to the names.
    void aDatabaseOfAnOlderSchemaIsBroughtUpToDate_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
        QTest::newRow("version 3") << 3;
    }

    void aDatabaseOfAnOlderSchemaIsBroughtUpToDate() {
        QFETCH(int, version);
        for (const auto& [score, at] : {std::pair{10, 1000}, {10, 1001}, {-3, 1002}, {700, 1003}})
            store_->add(result(KeyA, at % 2 == 0 ? "Вася" : "ВАСЯ", score, 3, at));
        QVERIFY(store_->withdraw(store_->add(result(KeyB, "Petya", 5, 1, 1004)).result.id));
        QSqlQuery query(connection());
        // What the older version did not have yet.
        QVERIFY(query.exec("DROP INDEX results_by_name_and_score"));
        if (test::TestDatabase::isPostgres()) {
            QVERIFY(query.exec("DROP INDEX names_by_part"));
            QVERIFY(query.exec("ALTER TABLE replays ALTER COLUMN bytes SET STORAGE EXTENDED"));
            if (version >= 2)
                QVERIFY(query.exec("CREATE INDEX results_by_name ON results USING gin "
                                   "(name_folded public.gin_trgm_ops)"));
        }
        QVERIFY2(query.exec("ALTER TABLE names DROP COLUMN name_folded"),
                 qPrintable(query.lastError().text()));
        if (version < 3)
            for (const char* table : {"score_deltas", "score_counts", "score_band_counts"})
                QVERIFY(query.exec(QString("DROP TABLE ") + table));
        QVERIFY(query.exec("UPDATE schema_version SET version = " + QString::number(version)));
        store_->migrate();
        QVERIFY(query.exec("SELECT version FROM schema_version"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), ResultStore::SchemaVersion);
        QVERIFY(query.exec("SELECT name, name_folded FROM names ORDER BY name"));
        QStringList folded;
        while (query.next())
            folded << query.value(0).toString() + " " + query.value(1).toString();
        QCOMPARE(folded, QStringList({"Petya petya", "ВАСЯ вася", "Вася вася"}));
        if (test::TestDatabase::isPostgres()) {
            QVERIFY(query.exec("SELECT indexname FROM pg_indexes WHERE indexdef LIKE "
                               "'%gin_trgm_ops%' AND schemaname = current_schema()"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QString("names_by_part"));
            QVERIFY(!query.next());
            // Replays, zlib's output already, are not compressed again.
            QVERIFY(query.exec("SELECT attstorage FROM pg_attribute WHERE attrelid = "
                               "'replays'::regclass AND attname = 'bytes'"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QString("e"));
        }
        QCOMPARE(namesOf(store_->page(ResultOrder::Score, "вас", 1, 50)),
                 QStringList({"ВАСЯ", "Вася", "ВАСЯ", "Вася"}));
        QVERIFY(store_->page(ResultOrder::Score, "pet", 1, 50).empty());
        for (const int score : {-32768, -3, 9, 10, 699, 700, 32767})
            QCOMPARE(store_->rankByScore(score), resultsAbove(score) + 1);
    }

    void theSameReplayTwiceIsOneRow() {
        const NewResult sent = result(KeyA, "Вася", 10, 3, 1000);
        const Added first = store_->add(sent);
        QCOMPARE(first.outcome, Added::Outcome::Added);
        const Added again = store_->add(sent);
        QCOMPARE(again.outcome, Added::Outcome::AlreadyThere);
        QCOMPARE(again.result.id, first.result.id);
        QCOMPARE(found(store_->findByHash(sent.replayHash)).result.id, first.result.id);
        QCOMPARE(store_->page(ResultOrder::Score, {}, 1, 50).size(), std::size_t(1));
    }

    void aNameBelongsToTheFirstKeyThatSendsIt() {
        QCOMPARE(store_->add(result(KeyA, "Вася", 10, 3, 1000)).outcome, Added::Outcome::Added);
        QCOMPARE(store_->add(result(KeyB, "Вася", 99, 9, 2000)).outcome, Added::Outcome::NameTaken);
        // Nothing of the refused upload stays behind.
        QCOMPARE(store_->page(ResultOrder::Score, {}, 1, 50).size(), std::size_t(1));
        // Its owner sends more under it; names differing in case are others.
        QCOMPARE(store_->add(result(KeyA, "Вася", 20, 4, 3000)).outcome, Added::Outcome::Added);
        QCOMPARE(store_->add(result(KeyB, "вася", 5, 1, 4000)).outcome, Added::Outcome::Added);
        // Refused again once the connection has seen both keys at work.
        QCOMPARE(store_->add(result(KeyB, "Вася", 98, 9, 5000)).outcome, Added::Outcome::NameTaken);
        const QString fingerprintA = KeyA.toHex().left(16);
        QCOMPARE(store_->namesOf(fingerprintA), std::vector<QString>{"Вася"});
        QCOMPARE(store_->resultsOf(fingerprintA, 10).size(), std::size_t(2));
    }

    // Many uploads committed at once, as a writer commits those that came
    // while it was busy: each outcome as if sent alone, each replay kept
    // byte for byte, and each rank the one the table gives once all are in.
    void manyUploadsAtOnceAreEachAsIfSentAlone() {
        const QString url = test::TestDatabase::freshUrl(scratch_.path(), "manyatonce");
        const std::unique_ptr<ResultStore> writer = connect(url);
        const std::unique_ptr<ResultStore> other = connect(url);
        const QByteArray keyC(32, 'c');
        // The writer has seen these keys and names at work.
        const Added before = writer->add(result(KeyA, "Вася", 50, 1, 1));
        QCOMPARE(writer->add(result(KeyB, "Петя", 5, 1, 2)).outcome, Added::Outcome::Added);
        // Committed meanwhile by another connection.
        const NewResult elsewhere = result(KeyB, "Петя", 60, 2, 3);
        const Added stored = other->add(elsewhere);

        // The new player's and the new name's come last in the table, so
        // that each rank is the table's once all are in.
        std::vector<NewResult> batch = {
            result(KeyA, "Вася", 10, 2, 10),  result(KeyB, "Петя", 70, 3, 11),
            result(KeyA, "Вася", 70, 4, 12),  result(KeyB, "Вася", 99, 5, 13),
            result(KeyA, "Новый", -5, 6, 14), result(keyC, "Гость", -9, 7, 15),
            result(KeyA, "Вася", 50, 1, 1),   elsewhere,
        };
        // Two new keys claiming one new name in the same call: the first
        // to come owns it.
        batch.push_back(result(QByteArray(32, 'd'), "Новенький", -20, 1, 16));
        batch.push_back(result(QByteArray(32, 'e'), "Новенький", -30, 1, 17));
        batch.push_back(batch[0]);
        batch[1].replayBytes = QByteArray("\0\xff\x01\"\\ replay\n", 12);
        std::vector<Added> added;
        for (const ResultStore::Outcome& outcome : writer->addAll(batch))
            added.push_back(std::get<Added>(outcome));

        using Outcome = Added::Outcome;
        const std::vector<Outcome> outcomes = {
            Outcome::Added, Outcome::Added,     Outcome::Added,        Outcome::NameTaken,
            Outcome::Added, Outcome::Added,     Outcome::AlreadyThere, Outcome::AlreadyThere,
            Outcome::Added, Outcome::NameTaken, Outcome::AlreadyThere};
        QCOMPARE(added.size(), outcomes.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            QVERIFY2(added[i].outcome == outcomes[i], qPrintable(QString::number(i)));
            if (outcomes[i] != Outcome::Added)
                continue;
            QCOMPARE(added[i].rank, resultsAbove(batch[i].score) + 1);
            const StoredResult row = found(writer->find(added[i].result.id));
            QCOMPARE(row.name, batch[i].name);
            QCOMPARE(row.score, batch[i].score);
            QCOMPARE(row.level, batch[i].level);
            QCOMPARE(found(writer->replayOf(row.id)), batch[i].replayBytes);
        }
        QCOMPARE(added[6].result.id, before.result.id);
        QCOMPARE(added[7].result.id, stored.result.id);
        QCOMPARE(added[10].result.id, added[0].result.id);
        QCOMPARE(writer->page(ResultOrder::Score, {}, 1, 50).size(), std::size_t(9));
        QCOMPARE(writer->namesOf(QByteArray(32, 'd').toHex().left(16)),
                 std::vector<QString>{"Новенький"});
        for (const int score : {-32768, -30, -20, -9, 0, 10, 50, 69, 70, 99})
            QCOMPARE(writer->rankByScore(score), resultsAbove(score) + 1);
    }

    // A failure is the outcome of the uploads it kept from their commit,
    // and of none committed before it: on PostgreSQL the known players'
    // statement commits before the new player's upload fails; on SQLite the
    // one transaction fails whole. The failure is a trigger of the test's
    // own, refusing a score of 666.
    void aFailureFailsOnlyTheUploadsItKeptFromTheirCommit() {
        QSqlQuery trigger(connection());
        const QStringList refusing =
            test::TestDatabase::isPostgres()
                ? QStringList{"CREATE FUNCTION refuse_666() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN IF NEW.score = 666 THEN RAISE EXCEPTION 'refused'; END "
                              "IF; RETURN NEW; END $$",
                              "CREATE TRIGGER refuse BEFORE INSERT ON results FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_666()"}
                : QStringList{"CREATE TRIGGER refuse BEFORE INSERT ON results WHEN NEW.score = "
                              "666 BEGIN SELECT RAISE(ABORT, 'refused'); END"};
        for (const QString& statement : refusing)
            QVERIFY2(trigger.exec(statement), qPrintable(trigger.lastError().text()));
        const auto failed = [](const ResultStore::Outcome& outcome) {
            return std::holds_alternative<std::exception_ptr>(outcome);
        };
        const auto rows = [&] { return store_->page(ResultOrder::Score, {}, 1, 50).size(); };
        QCOMPARE(store_->add(result(KeyA, "Вася", 1, 1, 1)).outcome, Added::Outcome::Added);

        const std::vector<ResultStore::Outcome> first =
            store_->addAll({result(KeyA, "Вася", 10, 1, 2), result(KeyA, "Вася", 20, 1, 3),
                            result(KeyB, "Петя", 666, 1, 4)});
        QVERIFY(failed(first[2]));
        if (test::TestDatabase::isPostgres()) {
            for (const std::size_t i : {0, 1}) {
                QVERIFY(!failed(first[i]));
                const Added& added = std::get<Added>(first[i]);
                QCOMPARE(added.outcome, Added::Outcome::Added);
                QVERIFY(store_->find(added.result.id));
            }
            QCOMPARE(rows(), std::size_t(3));
        } else {
            QVERIFY(failed(first[0]) && failed(first[1]));
            QCOMPARE(rows(), std::size_t(1));
        }

        // The one statement of known players failing: none of it is there.
        const std::size_t before = rows();
        store_->add(result(KeyA, "Вася", 2, 1, 5));
        const std::vector<ResultStore::Outcome> second =
            store_->addAll({result(KeyA, "Вася", 30, 1, 6), result(KeyA, "Вася", 666, 1, 7)});
        QVERIFY(failed(second[0]) && failed(second[1]));
        QCOMPARE(rows(), before + 1);
    }

    void eachOrderPutsTheBestOrNewestFirst() {
        store_->add(result(KeyA, "a", 30, 1, 5000));
        store_->add(result(KeyA, "b", 10, 9, 7000));
        store_->add(result(KeyA, "c", 30, 5, 6000));
        store_->add(result(KeyA, "d", -5, 2, 9000));
        // Equal scores keep the earlier row first.
        QCOMPARE(namesOf(store_->page(ResultOrder::Score, {}, 1, 50)),
                 QStringList({"a", "c", "b", "d"}));
        QCOMPARE(namesOf(store_->page(ResultOrder::Level, {}, 1, 50)),
                 QStringList({"b", "c", "d", "a"}));
        QCOMPARE(namesOf(store_->page(ResultOrder::Date, {}, 1, 50)),
                 QStringList({"d", "b", "c", "a"}));
        QCOMPARE(namesOf(store_->page(ResultOrder::Score, {}, 2, 3)), QStringList({"d"}));
        QVERIFY(store_->page(ResultOrder::Score, {}, 3, 3).empty());
        QCOMPARE(store_->rankByScore(30), 1);
        QCOMPARE(store_->rankByScore(10), 3);
        QCOMPARE(store_->rankByScore(-100), 5);
    }

    void theNameSearchFindsTextInAnyCaseAndNothingElse_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Cyrillic in another case") << "ВАС" << QStringList{"Вася Пупкин"};
        QTest::newRow("Latin in another case") << "PETYA" << QStringList{"petya_100%"};
        QTest::newRow("a percent sign is a percent sign") << "%" << QStringList{"petya_100%"};
        QTest::newRow("an underscore is an underscore") << "a_1" << QStringList{"petya_100%"};
        QTest::newRow("a backslash is a backslash") << "\\" << QStringList{"back\\slash"};
        QTest::newRow("SQL text is searched as text")
            << "'; DROP TABLE results; --" << QStringList{"'; DROP TABLE results; --"};
        QTest::newRow("a quote alone") << "'" << QStringList{"'; DROP TABLE results; --"};
        QTest::newRow("nobody") << "Пет" << QStringList{};
        QTest::newRow("a 10,000-character name") << QString(10'000, 'x') << QStringList{};
    }

    void theNameSearchFindsTextInAnyCaseAndNothingElse() {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        int at = 0;
        for (const char* name :
             {"Вася Пупкин", "petya_100%", "back\\slash", "'; DROP TABLE results; --"})
            store_->add(result(KeyA, QString::fromUtf8(name), 10, 1, ++at));
        QCOMPARE(namesOf(store_->page(ResultOrder::Score, search, 1, 50)), found);
        // The table is all there afterwards.
        QCOMPARE(store_->page(ResultOrder::Score, {}, 1, 50).size(), std::size_t(4));
    }

    // A search reads the names first and then either each name's rows or
    // the whole order filtered: either way it answers what a plain scan of
    // the table would, page after page, ties in the table's order. The
    // fixture has more names than are read one by one, two of them one
    // name to the search ("ИГРОК7", "Игрок7"), one with pages of its own,
    // and ties in every order.
    void theNameSearchAnswersWhatAScanOfTheTableWould() {
        const int nameCount = ResultStore::NamesReadOneByOne + 45;
        qint64 at = 0;
        int row = 0;
        const auto addRow = [&](const QByteArray& key, const QString& name) {
            ++row;
            QCOMPARE(store_->add(result(key, name, row * 37 % 11, row % 5, ++at / 3)).outcome,
                     Added::Outcome::Added);
        };
        for (int i = 0; i < nameCount; ++i) {
            addRow(KeyA, QString("Игрок%1").arg(i));
            if (i % 7 == 0)
                addRow(KeyA, QString("Игрок%1").arg(i));
        }
        addRow(KeyB, "ИГРОК7");
        addRow(KeyB, "ИГРОК7");
        // A name with more results than a page: each name read alone must
        // give the rows up to the end of the page asked for, not one page.
        for (int i = 0; i < 3 * 7; ++i)
            addRow(KeyA, "Игрок12");
        const auto foldedNames = [&](const std::vector<StoredResult>& rows) {
            QSet<QString> names;
            for (const StoredResult& stored : rows)
                names.insert(stored.name.toCaseFolded());
            return names.size();
        };

        struct Case {
            const char* search;
            bool manyNames;
        };
        for (const auto& [search, manyNames] :
             {Case{"игрок1", false}, Case{"рок7", false}, Case{"ИГРОК", true}, Case{"ок", true},
              Case{"zzz", false}})
            for (const ResultOrder order :
                 {ResultOrder::Score, ResultOrder::Level, ResultOrder::Date}) {
                std::vector<StoredResult> expected;
                for (const StoredResult& stored : store_->page(order, {}, 1, 100'000))
                    if (stored.name.toCaseFolded().contains(QString(search).toCaseFolded()))
                        expected.push_back(stored);
                QVERIFY2((foldedNames(expected) > ResultStore::NamesReadOneByOne) == manyNames,
                         search);
                constexpr int PageSize = 7;
                const qint64 pages = std::ssize(expected) / PageSize + 2;
                for (qint64 page = 1; page <= pages; ++page) {
                    QStringList want;
                    QStringList got;
                    for (qint64 i = (page - 1) * PageSize;
                         i < std::min<qint64>(page * PageSize, std::ssize(expected)); ++i)
                        want << QString::number(expected[static_cast<std::size_t>(i)].id);
                    for (const StoredResult& stored :
                         store_->page(order, QString::fromUtf8(search), page, PageSize))
                        got << QString::number(stored.id);
                    QVERIFY2(got == want, qPrintable(QString("\"%1\", order %2, page %3: %4 "
                                                             "where a scan gives %5")
                                                         .arg(QString::fromUtf8(search))
                                                         .arg(static_cast<int>(order))
                                                         .arg(page)
                                                         .arg(got.join(' '), want.join(' '))));
                }
            }
    }

    void aWithdrawnResultTakesItsReplayWithIt() {
        const Added kept = store_->add(result(KeyA, "Вася", 10, 3, 1000));
        const Added gone = store_->add(result(KeyA, "Вася", 20, 3, 2000));
        QCOMPARE(found(store_->ownerKeyOf(gone.result.id)), KeyA);
        QVERIFY(store_->replayOf(gone.result.id).has_value());
        QVERIFY(store_->withdraw(gone.result.id));
        QVERIFY(!store_->find(gone.result.id));
        QVERIFY(!store_->replayOf(gone.result.id));
        QVERIFY(!store_->withdraw(gone.result.id));
        QCOMPARE(found(store_->find(kept.result.id)).score, 10);
        QCOMPARE(namesOf(store_->page(ResultOrder::Score, {}, 1, 50)), QStringList{"Вася"});
    }

    void aResultComesBackAsItWasStored() {
        NewResult sent = result(KeyA, "Имя: с \"кавычками\" и\tтабуляцией", -32768, 255, 1234);
        sent.replayBytes = QByteArray("\0\1\2\xff\xfe", 5);
        const qint64 id = store_->add(sent).result.id;
        const StoredResult read = found(store_->find(id));
        QCOMPARE(read.name, sent.name);
        QCOMPARE(read.passMark, sent.passMark);
        QCOMPARE(read.score, -32768);
        QCOMPARE(read.level, 255);
        QCOMPARE(read.playerDate, sent.playerDate);
        QCOMPARE(read.receivedAtMs, 1234);
        QCOMPARE(read.fingerprint, sent.fingerprint);
        QCOMPARE(found(store_->replayOf(id)), sent.replayBytes);
    }

    // Two connections, as two threads of the server hold them, commit the
    // same replay: one row, and both see the same id.
    void twoConnectionsSendingTheSameReplayMakeOneRow() {
        const QString url = test::TestDatabase::freshUrl(scratch_.path(), "twoconnections");
        const std::unique_ptr<ResultStore> first = connect(url);
        const std::unique_ptr<ResultStore> second = connect(url);
        const NewResult sent = result(KeyA, "Вася", 10, 3, 1000);
        const Added one = first->add(sent);
        const Added other = second->add(sent);
        QCOMPARE(other.outcome, Added::Outcome::AlreadyThere);
        QCOMPARE(other.result.id, one.result.id);
        QCOMPARE(second->add(result(KeyB, "Вася", 1, 1, 5)).outcome, Added::Outcome::NameTaken);
    }

    // A connection keeps its statements from one call to the next: a read
    // left part-way (one row of a longer page, one look-up) must not hold
    // the table as it was, and a withdrawal by another connection shows.
    void aConnectionThatKeepsItsStatementsSeesEveryCommitOfAnother() {
        const QString url = test::TestDatabase::freshUrl(scratch_.path(), "keptstatements");
        const std::unique_ptr<ResultStore> writer = connect(url);
        const std::unique_ptr<ResultStore> reader = connect(url);
        const NewResult first = result(KeyA, "Вася", 10, 3, 1000);
        writer->add(first);
        writer->add(result(KeyA, "Вася", 20, 3, 2000));
        QCOMPARE(reader->page(ResultOrder::Score, {}, 1, 1).front().score, 20);
        QVERIFY(reader->findByHash(first.replayHash));
        QCOMPARE(reader->rankByScore(15), 2);

        const qint64 best = writer->add(result(KeyA, "Вася", 30, 3, 3000)).result.id;
        QCOMPARE(reader->page(ResultOrder::Score, {}, 1, 1).front().score, 30);
        QCOMPARE(reader->rankByScore(15), 3);
        QVERIFY(writer->withdraw(best));
        QCOMPARE(reader->page(ResultOrder::Score, {}, 1, 1).front().score, 20);
        QVERIFY(writer->withdraw(found(reader->findByHash(first.replayHash)).result.id));
        QVERIFY(!reader->findByHash(first.replayHash));
        QCOMPARE(reader->rankByScore(15), 2);
    }

    // The rank is summed from counts the uploads and withdrawals append and
    // a fold moves into counts by score and by band: before a fold, after
    // one, and with changes on both sides of it, it is the count of the
    // results above plus one, at the ends of the scores, at the edges of a
    // band and between.
    void aRankAgreesWithTheResultsAboveBeforeAndAfterAFold() {
        const std::vector<int> probes = {-32768, -32767, -32513, -32512, -32511, -257,  -256, -1, 0,
                                         1,      255,    256,    511,    512,    32766, 32767};
        const auto ranksAgree = [&](const char* when) {
            for (const int score : probes)
                QVERIFY2(store_->rankByScore(score) == resultsAbove(score) + 1,
                         qPrintable(QString("%1, score %2: rank %3, results above %4")
                                        .arg(when)
                                        .arg(score)
                                        .arg(store_->rankByScore(score))
                                        .arg(resultsAbove(score))));
        };
        std::vector<qint64> ids;
        qint64 at = 0;
        // Each upload's own rank, read in its statement, agrees too.
        const auto addEach = [&](const std::vector<int>& scores) {
            for (const int score : scores) {
                const qint64 above = resultsAbove(score);
                const Added added = store_->add(result(KeyA, "Вася", score, 1, ++at));
                QCOMPARE(added.rank, above + 1);
                ids.push_back(added.result.id);
            }
        };
        addEach(probes);
        addEach({0, 0, 255, 256, -32768, 32767, 100, 100, 100});
        ranksAgree("unfolded");
        QVERIFY(store_->withdraw(ids[3]));
        QVERIFY(store_->withdraw(ids[20]));
        ranksAgree("withdrawn, unfolded");
        store_->foldScoreCounts();
        ranksAgree("folded");
        // A withdrawal of a folded result, and uploads, after the fold.
        QVERIFY(store_->withdraw(ids[0]));
        QVERIFY(store_->withdraw(ids[12]));
        addEach({-32512, 256, 256, 32767});
        ranksAgree("changed after a fold");
        store_->foldScoreCounts();
        store_->foldScoreCounts();
        ranksAgree("folded twice");
        QCOMPARE(store_->rankByScore(32767), 1);
    }

    // Servers sharing one database fold while others upload: every upload
    // is counted once, whichever fold it falls beside.
    void foldsBesideUploadsCountEveryUploadOnce() {
        const QString url = test::TestDatabase::freshUrl(scratch_.path(), "foldsbeside");
        const std::unique_ptr<ResultStore> uploader = connect(url);
        std::atomic<bool> uploading = true;
        std::atomic<int> foldsFailed = 0;
        std::vector<std::thread> folders;
        folders.reserve(2);
        for (int folder = 0; folder < 2; ++folder)
            folders.emplace_back([&, folder] {
                ResultStore store(DatabaseUrl::parse(url), "folder-" + QString::number(folder));
                while (uploading) {
                    try {
                        store.foldScoreCounts();
                    } catch (const StoreUnavailable& failure) {
                        qWarning("%s", failure.what());
                        ++foldsFailed;
                    }
                }
            });
        for (int i = 0; i < 300; ++i)
            uploader->add(result(KeyA, "Вася", (i * 37) % 600 - 300, 1, i));
        uploading = false;
        for (std::thread& folder : folders)
            folder.join();
        QCOMPARE(foldsFailed.load(), 0);
        uploader->foldScoreCounts();
        const std::unique_ptr<ResultStore> counter = connect(url);
        QSqlQuery sums(QSqlDatabase::database("store-" + QString::number(connections_)));
        QVERIFY(sums.exec("SELECT (SELECT COALESCE(SUM(count), 0) FROM score_counts), "
                          "(SELECT COALESCE(SUM(count), 0) FROM score_band_counts), "
                          "(SELECT COUNT(*) FROM score_deltas)"));
        QVERIFY(sums.next());
        QCOMPARE(sums.value(0).toLongLong(), 300);
        QCOMPARE(sums.value(1).toLongLong(), 300);
        QCOMPARE(sums.value(2).toLongLong(), 0);
        for (const int score : {-301, -300, 0, 150, 299})
            QCOMPARE(counter->rankByScore(score), resultsAbove(score) + 1);
    }

    // The server's folder folds on its own thread and connection, and once
    // more as it ends, so that a server stopped leaves no deltas behind.
    void theFolderFoldsOnceMoreAsItEnds() {
        const QString url = test::TestDatabase::freshUrl(scratch_.path(), "folderends");
        const std::unique_ptr<ResultStore> uploader = connect(url);
        {
            const ScoreCountFolder folder(DatabaseUrl::parse(url), std::chrono::hours(1));
            for (int i = 0; i < 5; ++i)
                uploader->add(result(KeyA, "Вася", i * 100, 1, i));
        }
        QSqlQuery left(connection());
        QVERIFY(left.exec("SELECT COUNT(*) FROM score_deltas"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toLongLong(), 0);
        QVERIFY(left.exec("SELECT SUM(count) FROM score_counts"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toLongLong(), 5);
        QCOMPARE(uploader->rankByScore(150), 4);
    }
};

QTEST_GUILESS_MAIN(ResultStoreTest)
#include "ResultStoreTest.moc"
