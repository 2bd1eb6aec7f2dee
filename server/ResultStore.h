// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseUrl.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

class QSqlQuery;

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
    static constexpr int SchemaVersion = 2;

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
    // 1 for the best score; ties share the better rank.
    qint64 rankByScore(int score);
    std::vector<StoredResult> page(ResultOrder order, const QString& nameContains, qint64 page,
                                   int pageSize);
    std::optional<StoredResult> find(qint64 id);
    std::optional<QByteArray> replayOf(qint64 id);
    std::optional<QByteArray> ownerKeyOf(qint64 id);
    // The result and its replay; false when there was none.
    bool withdraw(qint64 id);
    // The names a fingerprint's keys own, and their results newest first.
    std::vector<QString> namesOf(const QString& fingerprint);
    std::vector<StoredResult> resultsOf(const QString& fingerprint, int most);

  private:
    QSqlDatabase& database();
    QSqlQuery prepared(const QString& statement);
    void exec(QSqlQuery& query);
    // The schema's own statements: fixed text with no values, which
    // PostgreSQL will not prepare.
    void executeFixed(const QString& statement);
    [[noreturn]] void fail(const QString& what, const QString& error);
    template <typename Work> auto inTransaction(const Work& work);
    void createSchema();
    void addNameSearchIndex();

    DatabaseUrl url_;
    QString connectionName_;
    QSqlDatabase database_;
};

// A name search as a LIKE pattern: any case, with %, _ and \ taken literally.
QString containsPattern(const QString& text);

} // namespace plimtok::server
