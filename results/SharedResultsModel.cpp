// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedResultsModel.h"

#include "ResultColumn.h"
#include "SharedServer.h"

#include <QColor>
#include <QJsonArray>
#include <QNetworkReply>

namespace plimtok {

namespace {

// The player's own rows: dark text on a pale green, apart from the local
// table's gold of the newest result.
const QColor OwnBackground(200, 240, 200);
const QColor OwnText(Qt::black);

// Score is the default branch; sortBy lets no column through but the three named here.
QString orderWord(SharedResultsModel::Column column) {
    switch (column) {
    case SharedResultsModel::Column::Level:
        return QStringLiteral("level");
    case SharedResultsModel::Column::Date:
        return QStringLiteral("date");
    default:
        return QStringLiteral("score");
    }
}

// The values fill SharedResult by position, so their order must follow its fields. A missing or
// wrongly typed value becomes 0 or an empty string rather than an error.
SharedResult resultOf(const QJsonObject& json) {
    return {json.value(QLatin1String("id")).toInteger(),
            json.value(QLatin1String("name")).toString(),
            json.value(QLatin1String("playerDate")).toString(),
            json.value(QLatin1String("passMark")).toString(),
            json.value(QLatin1String("score")).toInt(),
            json.value(QLatin1String("level")).toInt(),
            json.value(QLatin1String("fingerprint")).toString()};
}

} // namespace

SharedResultsModel::SharedResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The callback given to the server holds a bare pointer to this model. Aborting ends the request
// while the model still exists, and the Cancelled answer is dropped.
SharedResultsModel::~SharedResultsModel() {
    if (fetching_)
        fetching_->abort();
}

void SharedResultsModel::setServer(SharedServer* server) {
    server_ = server;
    refresh();
}

// Ownership changes just the colours and the tooltip, so the loaded rows are repainted for those
// roles without asking the server again.
void SharedResultsModel::setOwnFingerprint(const QString& fingerprint) {
    ownFingerprint_ = fingerprint;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::ToolTipRole});
}

void SharedResultsModel::sortBy(Column column) {
    if (column != Column::Score && column != Column::Level && column != Column::Date)
        return;
    sortColumn_ = column;
    refresh();
}

void SharedResultsModel::setNameFilter(const QString& name) {
    nameFilter_ = name;
    refresh();
}

void SharedResultsModel::setBestOnly(bool bestOnly) {
    bestOnly_ = bestOnly;
    refresh();
}

// Every change of server, order or filter comes through here. Aborting the running request keeps a
// late page of the old order from being mixed into the new rows. The counters must be reset before
// page 1 is asked for; failed_ is cleared here and nowhere else, so after an error scrolling
// fetches nothing until the next refresh.
void SharedResultsModel::refresh() {
    if (fetching_)
        fetching_->abort();
    // The rows stay until the first page answers, so an unreachable server
    // leaves the table as it was.
    pagesRead_ = 0;
    lastPageRead_ = false;
    failed_ = false;
    fetchPage(1);
}

// The empty test matters: a result that came without a fingerprint would otherwise equal an unset
// own fingerprint and be highlighted.
bool SharedResultsModel::isOwn(int row) const {
    return !ownFingerprint_.isEmpty() && rows_.at(row).fingerprint == ownFingerprint_;
}

void SharedResultsModel::fetchPage(int page) {
    if (!server_)
        return;
    fetching_ = server_->fetchPage(orderWord(sortColumn_), nameFilter_, page,
                                   [this, page](const ServerAnswer& answer) {
                                       // A cancelled request says nothing about the table. Passing
                                       // it on would set failed_ and announce an error for a
                                       // request this model gave up itself.
                                       if (answer.kind != ServerAnswer::Kind::Cancelled)
                                           takePage(page, answer);
                                   });
}

// Page 1 replaces the rows and later pages append to them, so pages must arrive in order;
// fetching_ allows one request at a time.
void SharedResultsModel::takePage(int page, const ServerAnswer& answer) {
    // Cleared first, because canFetchMore refuses while a request is held here, both after a
    // failure and after a page.
    fetching_ = nullptr;
    if (!answer.ok()) {
        failed_ = true;
        emit pageAnswered(answer.sentence);
        return;
    }
    const QJsonArray results = answer.json.value(QLatin1String("results")).toArray();
    const int pageSize = answer.json.value(QLatin1String("pageSize")).toInt();
    QVector<SharedResult> added;
    if (page == 1)
        namesShown_.clear();
    // Names are remembered across pages, so best-only keeps a name's first row even when its next
    // one comes pages later. The set is emptied with page 1, when the rows are replaced too.
    for (const auto& value : results) {
        SharedResult result = resultOf(value.toObject());
        if (bestOnly_ && namesShown_.contains(result.name))
            continue;
        namesShown_.insert(result.name);
        added.append(std::move(result));
    }
    const bool nothingAdded = added.isEmpty();
    if (page == 1) {
        beginResetModel();
        rows_ = std::move(added);
        endResetModel();
    } else if (!added.isEmpty()) {
        // The last row is inclusive: with 50 rows shown and 12 added, the new ones are 50 to 61.
        beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(added.size()) - 1);
        rows_.append(added);
        endInsertRows();
    }
    pagesRead_ = page;
    // Counts what the server sent, not what best-only kept: 50 results of a page size of 50 with
    // 12 kept is not the end, while 30 results are. If the total is an exact multiple, one more
    // page comes back empty and ends it. A missing page size reads as 0 and also ends the reading,
    // which prevents endless requests.
    lastPageRead_ = pageSize <= 0 || results.size() < pageSize;
    emit pageAnswered({});
    // A page of names already shown adds no row the view could scroll to.
    if (nothingAdded && page > 1 && !lastPageRead_)
        fetchPage(page + 1);
}

int SharedResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Count must stay the last value of Column, since its number is the number of columns.
int SharedResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Column::Count);
}

QVariant SharedResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SharedResult& result = rows_.at(index.row());
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Column::Name:
            return result.name;
        case Column::Date:
            return result.playerDate;
        case Column::PassMark:
            return result.passMark;
        case Column::Score:
            return QString::number(result.score);
        case Column::Level:
            return QString::number(result.level);
        case Column::Key:
            return result.fingerprint;
        case Column::Status:
            return QStringLiteral("проверен сервером");
        case Column::Count:
            break;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (column == Column::Score || column == Column::Level)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // An invalid QVariant leaves the view its usual colours for other players' rows.
        return isOwn(index.row()) ? QVariant(OwnBackground) : QVariant();
    case Qt::ForegroundRole:
        return isOwn(index.row()) ? QVariant(OwnText) : QVariant();
    case Qt::ToolTipRole:
        return isOwn(index.row()) ? QVariant(QStringLiteral("Ваш результат")) : QVariant();
    default:
        return {};
    }
}

QVariant SharedResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const auto column = static_cast<Column>(section);
    switch (column) {
    case Column::Key:
        return QStringLiteral("Ключ");
    case Column::Status:
        return QStringLiteral("Проверка");
    case Column::Count:
        return {};
    default:
        // The title is looked up by the section's number, so the columns from Name to Level must
        // keep the same numbers in Column and ResultColumn.
        return resultColumnTitle(static_cast<ResultColumn>(section));
    }
}

// False until page 1 has answered, because fetchMore asks for the page after pagesRead_ and would
// otherwise race the refresh.
bool SharedResultsModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && server_ && pagesRead_ > 0 && !lastPageRead_ && !failed_ &&
           !fetching_;
}

void SharedResultsModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        fetchPage(pagesRead_ + 1);
}

} // namespace plimtok
