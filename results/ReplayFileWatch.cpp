// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFileWatch.h"

#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayFinder.h"
#include "ReplayWatchWindow.h"

namespace plimtok {

namespace {

// An outcome without a window carries the sentence that says why.
ReplayWatchOutcome refused(const QString& fileName, const QString& why) {
    return {nullptr, QStringLiteral("Файл «%1» не открыть: %2.").arg(fileName, why)};
}

} // namespace

// Reads, decodes and checks in that order, and returns at the first step that fails, so a window
// is made only for a replay that passed them all.
ReplayWatchOutcome watchReplayFile(const QString& fileName, const QString& pictureFolder,
                                   QWidget* parent) {
    const FoundReplay found = readReplayFile(fileName.toStdString());
    if (!found.unreadable.empty())
        return refused(fileName, QString::fromStdString(found.unreadable));
    ReplayFile replay;
    // `replay` is used below only after Read; the other two results return with their own reason.
    switch (decodeReplay(found.bytes, replay)) {
    case ReplayReading::Damaged:
        return refused(fileName, QStringLiteral("это не запись игры ПЛИМТОК, или она повреждена"));
    case ReplayReading::OtherFormat:
        return refused(fileName, QStringLiteral("запись другого формата"));
    case ReplayReading::Read:
        break;
    }
    // The same check the results window makes of a saved line's replay, here
    // against the line the file carries.
    const ReplayCheck check = checkReplay(replay.line, found.bytes);
    // Any status but Checked refuses the file, with the reason worded from the check itself.
    if (check.status != ReplayStatus::Checked)
        return refused(fileName, whyReplayNotWatched(check, true));
    auto* watch = new ReplayWatchWindow(replay.records, pictureFolder.toStdString(), {}, parent);
    // Qt deletes the window once it is closed, so a pointer kept to it is no longer valid after
    // that.
    watch->setAttribute(Qt::WA_DeleteOnClose);
    watch->show();
    return {watch, {}};
}

} // namespace plimtok
