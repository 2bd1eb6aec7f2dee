// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTableView;

namespace plimtok {

class ResultsTableModel;
class ResultsViewModel;

// The selected results of the results table, however many, kept across
// reads of the file and changes of order, and the newest result kept in
// view. A read rebuilds every row and a result's line may have moved, so
// results are known by their fields, not by their rows.
class ResultSelection {
  public:
    ResultSelection(QTableView& table, const ResultsTableModel& fileResults,
                    const ResultsViewModel& shownResults);

    // Before the shown rows change.
    void remember();
    // After they changed: selects the remembered results again, with the
    // current one current, and scrolls to it, or to the newest result when
    // told or when none is selected. Told so with none selected (the first
    // whole read, a result just saved), the newest result becomes the
    // current, selected row.
    void restore(bool scrollToNewest);
    // After a whole read: takes note of the newest result, and says whether
    // it is another than before (a result just saved).
    bool noteNewest();

  private:
    // What identifies a result across reads of the file.
    struct ResultIdentity {
        std::string name;
        std::string dateText;
        std::int16_t score;
        std::uint8_t level;
        bool passed;

        bool operator==(const ResultIdentity&) const = default;
    };

    // The rows selected, as rows of the table they were selected in, which
    // is kept until they are found again in the next.
    struct Remembered {
        std::shared_ptr<const ResultTable> table;
        std::vector<int> rows; // in file order
        int current = -1;
    };

    std::optional<ResultIdentity> identityOfSourceRow(int sourceRow) const;
    // Where each remembered row stands in the table shown now; -1 where it
    // is no longer.
    std::vector<int> rowsNow() const;
    void select(const std::vector<int>& sourceRows);

    QTableView& table_;
    const ResultsTableModel& fileResults_;
    const ResultsViewModel& shownResults_;
    Remembered selected_;
    std::optional<ResultIdentity> newest_;
};

} // namespace plimtok
