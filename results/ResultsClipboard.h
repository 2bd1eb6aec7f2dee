// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTableView;

namespace plimtok {

class ResultsTableModel;
class ResultsViewModel;

// Puts the rows selected in `table` on the clipboard as tab-separated
// values, in the order they are shown; nothing when none is selected.
void copySelectedResults(const QTableView& table, const ResultsViewModel& shownResults,
                         const ResultsTableModel& fileResults);

} // namespace plimtok
