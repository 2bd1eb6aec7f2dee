// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultReplayWatch.h"

#include "ReplayFile.h"
#include "ReplayFolder.h"
#include "ReplayStatusChecker.h"
#include "ReplayWatchWindow.h"
#include "ResultsTableModel.h"

#include <QDir>
#include <QFileInfo>

namespace plimtok {

ReplayWatchWindow* watchReplayOfResult(const ResultsTableModel& results, int sourceRow,
                                       const QString& ratingFileName, QWidget* parent) {
    if (results.status(sourceRow) != ReplayStatus::Checked)
        return nullptr;
    const auto& table = results.table();
    ReplayFinder replays(replayFolderPath());
    const std::optional<std::string> bytes =
        replays.find(resultLineText(*table, table->results()[static_cast<std::size_t>(sourceRow)]));
    ReplayFile replay;
    if (!bytes || decodeReplay(*bytes, replay) != ReplayReading::Read)
        return nullptr;
    // The game reads its pictures from its own folder, where it keeps the
    // rating file; the watching board reads them the same way.
    QDir::setCurrent(QFileInfo(ratingFileName).absolutePath());
    auto* watch = new ReplayWatchWindow(replay.records, parent);
    watch->setAttribute(Qt::WA_DeleteOnClose);
    watch->show();
    return watch;
}

} // namespace plimtok
