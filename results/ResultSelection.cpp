// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultSelection.h"

#include "ResultsTableModel.h"
#include "ResultsViewModel.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace plimtok {

namespace {

// Carries a selection over a change of the shown rows. remember() runs before the change, while
// the view model can still turn shown rows into file rows, and holds on to the table they belong
// to. restore() runs after it: rowsNow() finds each result in the present table by comparing
// fields, select() marks those shown, and the memory is rewritten in rows of the new table. An
// empty table pointer in that memory means that nothing is selected. noteNewest() keeps its own
// copy of the newest result's fields and does not touch the selection.
bool sameResult(const ResultTable& a, int rowA, const ResultTable& b, int rowB) {
    const ResultTable::Result& x = a.results()[static_cast<std::size_t>(rowA)];
    const ResultTable::Result& y = b.results()[static_cast<std::size_t>(rowB)];
    return x.score == y.score && x.level == y.level && x.passed == y.passed &&
           a.dateUtf8(x) == b.dateUtf8(y) && a.nameUtf8(x.nameId) == b.nameUtf8(y.nameId);
}

// Mixes the same fields that sameResult() compares, so equal results have equal hashes. Different
// ones may collide, which is why rowsNow() still compares the fields after a match.
std::size_t hashOf(const ResultTable& table, int row) {
    const ResultTable::Result& result = table.results()[static_cast<std::size_t>(row)];
    std::size_t hash = std::hash<std::string_view>{}(table.nameUtf8(result.nameId));
    hash = hash * 31 + std::hash<std::string_view>{}(table.dateUtf8(result));
    // The mark takes bit 0, the level bits 1 to 8 and the score the bits from 9 up, so they do not
    // overlap: score 3, level 5, passed gives 1536 + 10 + 1 = 1547.
    return hash * 31 + static_cast<std::size_t>((result.score << 9) | (result.level << 1) |
                                                (result.passed ? 1 : 0));
}

// The rows marked, in order: a mark per row sorts a selection of millions
// in one pass.
std::vector<int> markedRows(const std::vector<bool>& marked) {
    std::vector<int> rows;
    for (std::size_t row = 0; row < marked.size(); ++row)
        if (marked[row])
            rows.push_back(static_cast<int>(row));
    return rows;
}

} // namespace

ResultSelection::ResultSelection(QTableView& table, const ResultsTableModel& fileResults,
                                 const ResultsViewModel& shownResults)
    : table_(table), fileResults_(fileResults), shownResults_(shownResults) {}

void ResultSelection::remember() {
    const QItemSelectionModel& model = *table_.selectionModel();
    // Sharing ownership keeps this table alive after the model takes a new one, so the fields of
    // the remembered rows can still be read.
    selected_ = {fileResults_.table(), {}, -1};
    // By ranges: a selection of every row is one range, not a list of rows.
    std::vector<bool> marked(static_cast<std::size_t>(fileResults_.rowCount()));
    for (const QItemSelectionRange& range : model.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            marked[static_cast<std::size_t>(shownResults_.sourceRowAt(row))] = true;
    selected_.rows = markedRows(marked);
    const QModelIndex current = model.currentIndex();
    // The current row counts only if it is selected as a whole; otherwise it stays -1 and
    // restore() makes no row current on its account.
    if (current.isValid() && model.isRowSelected(current.row()))
        selected_.current = shownResults_.sourceRowAt(current.row());
    if (selected_.rows.empty())
        selected_.table.reset();
}

// A result keeps its row when the lines before it did not change (a save
// adds its line at the end); else it is the last result with the same
// fields, since lines saved again later are newer.
std::vector<int> ResultSelection::rowsNow() const {
    const auto& rows = selected_.rows;
    // Runs parallel to the remembered rows; an entry not found below keeps its -1.
    std::vector<int> now(rows.size(), -1);
    const std::shared_ptr<const ResultTable>& table = fileResults_.table();
    if (!table || !selected_.table)
        return now;
    const ResultTable& before = *selected_.table;
    const int count = static_cast<int>(table->results().size());
    // The same table object means that only the order or the filter changed, so the file rows
    // still hold.
    if (table == selected_.table) {
        for (std::size_t at = 0; at < rows.size(); ++at)
            now[at] = rows[at];
        return now;
    }
    // From a result's hash to its place in `rows`, not to its row; a multimap, since the file may
    // hold identical results.
    std::unordered_multimap<std::size_t, std::size_t> moved;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // The count is tested first because the new file may be shorter, and the old row would
        // then lie outside it.
        if (rows[at] < count && sameResult(before, rows[at], *table, rows[at]))
            now[at] = rows[at];
        else
            moved.emplace(hashOf(before, rows[at]), at);
    }
    // Each row of the new table settles at most one entry, and the walk stops once none is left.
    // Rows kept in place above are not set aside: if rows 4 and 7 were identical and only row 4
    // remains, 4 stays, and 7 is found at 4 as well. restore() merges such pairs through its
    // marks.
    for (int row = count; row-- > 0 && !moved.empty();) {
        auto [first, last] = moved.equal_range(hashOf(*table, row));
        for (auto it = first; it != last; ++it) {
            const std::size_t at = it->second;
            if (sameResult(before, rows[at], *table, row)) {
                now[at] = row;
                // Erasing ends the iterator's validity, so the loop must be left at once.
                moved.erase(it);
                break;
            }
        }
    }
    return now;
}

void ResultSelection::select(const std::vector<int>& sourceRows) {
    const int shownRows = shownResults_.rowCount();
    std::vector<bool> shown(static_cast<std::size_t>(shownRows));
    // Rows that have no place in the view, such as those the filter hides, are skipped.
    for (const int sourceRow : sourceRows)
        if (const int row = shownResults_.rowOfSource(sourceRow); row >= 0)
            shown[static_cast<std::size_t>(row)] = true;
    // Runs of neighbouring rows as one range each.
    QItemSelection selection;
    const int lastColumn = shownResults_.columnCount() - 1;
    // With rows 2, 3, 4 and 7 shown this makes the ranges 2 to 4 and 7 to 7; after the first,
    // `first` becomes 4 and the loop goes on at 5.
    for (std::size_t first = 0; first < shown.size(); ++first) {
        if (!shown[first])
            continue;
        std::size_t last = first;
        while (last + 1 < shown.size() && shown[last + 1])
            ++last;
        selection.select(shownResults_.index(static_cast<int>(first), 0),
                         shownResults_.index(static_cast<int>(last), lastColumn));
        first = last;
    }
    // One call replaces the whole selection, and an empty one clears it.
    table_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
}

void ResultSelection::restore(bool scrollToNewest) {
    int shownRow = -1;
    if (selected_.table) {
        const std::vector<int> now = rowsNow();
        select(now);
        int currentNow = -1;
        // The binary search relies on the rows being in ascending order. A current of -1 matches
        // none of them, so currentNow stays -1.
        const auto current =
            std::lower_bound(selected_.rows.begin(), selected_.rows.end(), selected_.current);
        if (current != selected_.rows.end() && *current == selected_.current)
            currentNow = now[static_cast<std::size_t>(current - selected_.rows.begin())];
        shownRow = shownResults_.rowOfSource(currentNow);
        // NoUpdate moves only the current index; the selection just made stays as it is.
        if (shownRow >= 0)
            table_.selectionModel()->setCurrentIndex(shownResults_.index(shownRow, 0),
                                                     QItemSelectionModel::NoUpdate);
        // From now on by the rows of this table, so the one before can go.
        Remembered found{fileResults_.table(), {}, currentNow};
        // Moved results may come out of order or share a row; marking them again gives ascending
        // rows without repeats, as the search above needs next time.
        std::vector<bool> marked(static_cast<std::size_t>(fileResults_.rowCount()));
        for (const int row : now)
            if (row >= 0)
                marked[static_cast<std::size_t>(row)] = true;
        found.rows = markedRows(marked);
        if (found.rows.empty())
            found.table.reset();
        selected_ = std::move(found);
    }
    const int newestRow = shownResults_.rowOfSource(fileResults_.newestRow());
    // With nothing chosen, the newest result is the current, selected row,
    // so a screen reader says it too, not only the highlight.
    if (!selected_.table && scrollToNewest && newestRow >= 0)
        table_.selectionModel()->setCurrentIndex(shownResults_.index(newestRow, 0),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    // A call for the newest wins over the remembered row, which is also passed over when it is
    // gone or hidden.
    if (scrollToNewest || shownRow < 0)
        shownRow = newestRow;
    if (shownRow >= 0)
        table_.scrollTo(shownResults_.index(shownRow, 0), QAbstractItemView::PositionAtCenter);
}

bool ResultSelection::noteNewest() {
    // The first call with any result in the file says true, as there was none before. A new result
    // with exactly the fields of the previous newest does not count as another.
    const std::optional<ResultIdentity> newestBefore = newest_;
    newest_ = identityOfSourceRow(fileResults_.newestRow());
    return newest_ && newest_ != newestBefore;
}

std::optional<ResultSelection::ResultIdentity>
ResultSelection::identityOfSourceRow(int sourceRow) const {
    const auto& table = fileResults_.table();
    if (!table || sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= table->results().size())
        return std::nullopt;
    const ResultTable::Result& result = table->results()[static_cast<std::size_t>(sourceRow)];
    // The texts are copied, since the views point into a table that the next read may replace.
    return ResultIdentity{std::string(table->nameUtf8(result.nameId)),
                          std::string(table->dateUtf8(result)), result.score, result.level,
                          result.passed};
}

} // namespace plimtok
