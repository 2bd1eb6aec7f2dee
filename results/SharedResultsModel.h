// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

class QNetworkReply;

namespace plimtok {

class SharedServer;
struct ServerAnswer;

// One result of the shared table, as the server proved and keeps it.
struct SharedResult {
    qint64 id = 0;
    QString name;
    QString playerDate;
    QString passMark;
    int score = 0;
    int level = 0;
    QString fingerprint;
};

// The server's table, fetched a page of 50 at a time as the view scrolls
// to its end, in the server's order (best score or level first, or the
// newest). The player's own results, by their key's fingerprint, are
// highlighted. Best-only keeps each name's first row in that order, which
// is the player's best score or level, or newest result.
class SharedResultsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum class Column { Name, Date, PassMark, Score, Level, Key, Status, Count };

    explicit SharedResultsModel(QObject* parent = nullptr);
    ~SharedResultsModel() override;

    // Nothing is fetched until a server is set.
    void setServer(SharedServer* server);
    void setOwnFingerprint(const QString& fingerprint);
    const QString& ownFingerprint() const { return ownFingerprint_; }
    // "score", "level" or "date"; a column of none of these is ignored.
    void sortBy(Column column);
    Column sortColumn() const { return sortColumn_; }
    void setNameFilter(const QString& name);
    void setBestOnly(bool bestOnly);
    // Reads the table again from its first page.
    void refresh();

    const SharedResult& resultAt(int row) const { return rows_.at(row); }
    bool isOwn(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  signals:
    // A page arrived (`sentence` empty), or the server could not be read
    // (`sentence` says why); the rows shown stay as they were then.
    void pageAnswered(const QString& sentence);

  private:
    void fetchPage(int page);
    void takePage(int page, const ServerAnswer& answer);

    SharedServer* server_ = nullptr;
    QString ownFingerprint_;
    Column sortColumn_ = Column::Score;
    QString nameFilter_;
    bool bestOnly_ = false;

    QVector<SharedResult> rows_;
    QSet<QString> namesShown_;
    int pagesRead_ = 0;
    bool lastPageRead_ = false;
    bool failed_ = false;
    QPointer<QNetworkReply> fetching_;
};

} // namespace plimtok
