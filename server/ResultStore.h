// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseUrl.h"
#include "KnownOwners.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <variant>
#include <vector>

namespace plimtok::server {

// The database cannot be reached or refused a statement: the request may
// be tried again later (503).
class StoreUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct StoredResult {
    qint64 id = 0;
    QString name;
    QString passMark;
    int score = 0;
    int level = 0;
    QString playerDate;
    // The server's own time of receipt, milliseconds since 1970 UTC.
    qint64 receivedAtMs = 0;
    QString fingerprint;
};

struct NewResult {
    QByteArray publicKey;
    QString fingerprint;
    QString name;
    QString passMark;
    int score = 0;
    int level = 0;
    QString playerDate;
    qint64 receivedAtMs = 0;
    QByteArray replayHash;
    QByteArray replayBytes;
};

enum class ResultOrder { Score, Level, Date };

struct Added {
    enum class Outcome { Added, AlreadyThere, NameTaken };
    Outcome outcome = Outcome::Added;
    // The new row, or the one the same replay made before.
    StoredResult result;
    QByteArray ownerKey;
    // For a row just added: its rank by score, read in the same transaction,
    // so that nothing after the commit can fail the answer.
    qint64 rank = 0;
};

// The table of results in SQLite or PostgreSQL through one code path, every
// value bound. One store is one connection: a thread keeps its own.
class ResultStore {
  public:
    static constexpr int SchemaVersion = 4;
    // A name search that matches at most this many names reads their
    // results name by name; one that matches more walks the table's order.
    static constexpr int NamesReadOneByOne = 64;

    // Opens lazily: the first call connects, and a call after a failure
    // connects anew.
    ResultStore(DatabaseUrl url, QString connectionName);
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    // Creates the schema or brings it to SchemaVersion; throws
    // StoreUnavailable for a database made by a newer server.
    void migrate();

    std::optional<Added> findByHash(const QByteArray& replayHash);
    // Committed before it returns.
    Added add(const NewResult& result);
    // Several at once, each outcome in the order given, all committed before
    // it returns: on SQLite in one transaction, on PostgreSQL those whose
    // player and name this connection knows in one statement, the others
    // one by one. A rank counts the results of the same call above it too.
    // An upload not committed has the failure instead: on SQLite all of
    // them, on PostgreSQL those of the statement that failed and every one
    // after it; what was committed before keeps its outcome.
    using Outcome = std::variant<Added, std::exception_ptr>;
    std::vector<Outcome> addAll(const std::vector<NewResult>& results);
    // 1 for the best score; ties share the better rank. Read from the counts
    // by score, a sum over a few hundred rows whatever the table's size.
    qint64 rankByScore(int score);
    // PostgreSQL: adds the counts each upload and withdrawal appended since
    // the last fold into the counts by score and by band of scores, and
    // removes them. Safe beside other servers on the same database: a fold
    // already running elsewhere makes this one return at once. SQLite has
    // nothing to fold.
    void foldScoreCounts();
    std::vector<StoredResult> page(ResultOrder order, const QString& nameContains, qint64 page,
                                   int pageSize);
    // At most `most` results in that order after the first `skipped`.
    std::vector<StoredResult> rows(ResultOrder order, const QString& nameContains, qint64 skipped,
                                   int most);
    std::optional<StoredResult> find(qint64 id);
    std::optional<QByteArray> replayOf(qint64 id);
    std::optional<QByteArray> ownerKeyOf(qint64 id);
    // The result and its replay; false when there was none.
    bool withdraw(qint64 id);
    // The names a fingerprint's keys own, and their results newest first.
    std::vector<QString> namesOf(const QString& fingerprint);
    std::vector<StoredResult> resultsOf(const QString& fingerprint, int most);

    // Every result with its owner's key and its replay, oldest id first, so
    // that a name goes to the same first owner when they are added again.
    using EachExported =
        std::function<void(const StoredResult&, const QByteArray& key, const QByteArray& replay)>;
    void forEachResult(const EachExported& visit);
    // The schema version the database holds, without migrating it; 0 for a
    // database the server never made its tables in.
    int schemaVersionFound();

  private:
    class Statement;
    QSqlDatabase& database();
    // The statement prepared once on this connection and kept: PostgreSQL
    // then takes only its values at each use, one round trip.
    Statement prepared(const QString& statement);
    void exec(QSqlQuery& query);
    // The schema's own statements: fixed text with no values, which
    // PostgreSQL will not prepare.
    void executeFixed(const QString& statement);
    [[noreturn]] void fail(const QString& what, const QString& error);
    template <typename Work> auto inTransaction(const Work& work);
    void createSchema();
    void addNameSearchIndex();
    void addScoreCounts();
    void addFoldedNames();
    void keepReplaysAsSent();
    // Up to `most` folded names that match the LIKE pattern, each once
    // when fewer than `most` were found.
    std::vector<QString> namesMatching(const QString& pattern, int most);
    // The rows in that order, of the names matching the pattern (every row
    // for an empty pattern), or of the given names.
    std::vector<StoredResult> rowsOf(ResultOrder order, const QString& pattern, qint64 skipped,
                                     int most);
    std::vector<StoredResult> rowsOfNames(ResultOrder order, const std::vector<QString>& names,
                                          qint64 skipped, int most);
    std::vector<StoredResult> readRows(QSqlQuery& query, int most);
    // PostgreSQL: the whole upload as one statement, its own transaction.
    std::optional<Added> addAtOnce(const NewResult& result);
    // The same for a player and a name known committed: the result alone.
    Added addForKnownOwner(const NewResult& result, qint64 player);
    // The players and names of many uploads claimed where new, two
    // statements for them all, and learnt; one another transaction claims
    // meanwhile is left unlearnt, for its upload to claim it alone.
    void claimOwners(const std::vector<NewResult>& results, const std::vector<std::size_t>& which);
    // Many such results, distinct replays, as one statement; each outcome
    // into the slot of its index in `into`.
    void addAllForKnownOwners(const std::vector<NewResult>& results,
                              const std::vector<std::size_t>& which,
                              const std::vector<qint64>& players,
                              std::vector<std::optional<Outcome>>& into);
    // A replay found already there by the insert of its result.
    Added alreadyThere(QSqlQuery& insert, const QByteArray& replayHash);
    // SQLite: the same steps in a transaction, each a call in process.
    Added addInSteps(const NewResult& result);
    // The steps alone, in the transaction already begun.
    Added addSteps(const NewResult& result);
    // A result of this score added (1) or withdrawn (-1), in the
    // transaction that adds or withdraws it: a delta row on PostgreSQL, the
    // counts themselves on SQLite.
    void countScore(int score, int change);

    DatabaseUrl url_;
    QString connectionName_;
    QSqlDatabase database_;
    // Statements prepared on the connection now open, by their text.
    std::unordered_map<QString, QSqlQuery> statements_;
    // Counts the connections opened: a statement prepared on an earlier
    // one is not kept.
    int connectionNumber_ = 0;
    KnownOwners owners_;
};

// A name search as a LIKE pattern: any case, with %, _ and \ taken literally.
QString containsPattern(const QString& text);

} // namespace plimtok::server
