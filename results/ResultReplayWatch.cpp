// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultReplayWatch.h"

#include "ReplayFile.h"
#include "ReplayFinder.h"
#include "ReplayFolderPath.h"
#include "ReplayStatusChecker.h"
#include "ReplayWatchWindow.h"
#include "ResultsTableModel.h"

#include <QFileInfo>

namespace plimtok {

// Turns a result's row into a window playing its replay, or into a few words saying why there is
// none. The row's check decides first: only a Checked row goes on to have its replay looked up by
// the text of its result line and decoded. If either of those steps fails, that too ends in words,
// so an outcome carries a window or a text, not both.
QString whyReplayNotWatched(const ReplayCheck& check, bool statusesKnown) {
    switch (check.status) {
    case ReplayStatus::None:
        return statusesKnown ? QStringLiteral("у этого результата нет записи игры")
                             : QStringLiteral("запись игры ещё проверяется");
    case ReplayStatus::Mismatch:
        return QStringLiteral("запись не сходится с результатом (%1)")
            .arg(QString::fromStdString(check.reason));
    case ReplayStatus::OtherFormat:
        return QStringLiteral("запись другого формата");
    case ReplayStatus::OtherRules:
        return QStringLiteral("запись других правил");
    case ReplayStatus::Checked:
        break;
    }
    return {};
}

ReplayWatchOutcome watchReplayOfResult(const ResultsTableModel& results, int sourceRow,
                                       bool statusesKnown, const QString& ratingFileName,
                                       QWidget* parent) {
    const ReplayCheck& check = results.checkOf(sourceRow);
    if (check.status != ReplayStatus::Checked)
        return {nullptr, whyReplayNotWatched(check, statusesKnown)};
    const auto& table = results.table();
    ReplayFinder replays(replayFolderPath());
    // The row indexes results() directly, so it must be a row in file order within this table, not
    // a row as sorted on screen.
    const std::optional<FoundReplay> found =
        replays.find(resultLineText(*table, table->results()[static_cast<std::size_t>(sourceRow)]));
    ReplayFile replay;
    // The replay is found and decoded afresh here, since it may have gone or changed after it was
    // checked.
    if (!found || decodeReplay(found->bytes, replay) != ReplayReading::Read)
        return {nullptr, QStringLiteral("запись игры больше не читается")};
    // The game reads its pictures from its own folder, where it keeps the
    // rating file; the watching board reads them from there too.
    auto* watch = new ReplayWatchWindow(
        replay.records, QFileInfo(ratingFileName).absolutePath().toStdString(), {}, parent);
    // The window deletes itself when closed, so the pointer returned below must not be used after
    // that.
    watch->setAttribute(Qt::WA_DeleteOnClose);
    watch->show();
    return {watch, {}};
}

} // namespace plimtok
