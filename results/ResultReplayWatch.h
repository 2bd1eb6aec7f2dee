// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace plimtok {

class ReplayWatchWindow;
class ResultsTableModel;

// Opens a window that plays the replay of a result of `results` (a row in
// file order), when its line was checked; the pictures come from the rating
// file's folder, the game folder. Returns the window, or nothing.
ReplayWatchWindow* watchReplayOfResult(const ResultsTableModel& results, int sourceRow,
                                       const QString& ratingFileName, QWidget* parent);

} // namespace plimtok
