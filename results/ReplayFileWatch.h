// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultReplayWatch.h"

#include <QString>

class QWidget;

namespace plimtok {

// plimtok-results --watch FILE: opens a window that plays a replay file
// from anywhere (one downloaded from the shared table, one a file manager
// opened), once it plays through the rules to the save of the line it
// carries. A file that is not a replay, a damaged one, one of another format
// or other rules, or one that does not reach its own line is refused: the
// outcome says why in one sentence. The pictures come from `pictureFolder`.
ReplayWatchOutcome watchReplayFile(const QString& fileName, const QString& pictureFolder,
                                   QWidget* parent = nullptr);

} // namespace plimtok
