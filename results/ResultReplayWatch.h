// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace plimtok {

class ReplayWatchWindow;
struct ReplayCheck;
class ResultsTableModel;

// A window playing a result's replay, or why there is none.
struct ReplayWatchOutcome {
    ReplayWatchWindow* window = nullptr;
    QString whyNot;
};

// Why a replay with this check is not watched, in a few words; empty for a
// checked one. `statusesKnown` as below.
QString whyReplayNotWatched(const ReplayCheck& check, bool statusesKnown);

// Opens a window that plays the replay of a result of `results` (a row in
// file order), when its line was checked; the pictures come from the rating
// file's folder, the game folder. `statusesKnown`: every replay was checked,
// so a result without a status has no replay, rather than one still to check.
ReplayWatchOutcome watchReplayOfResult(const ResultsTableModel& results, int sourceRow,
                                       bool statusesKnown, const QString& ratingFileName,
                                       QWidget* parent);

} // namespace plimtok
