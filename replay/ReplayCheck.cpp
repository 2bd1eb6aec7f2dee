// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayCheck.h"

#include "GameTexts.h"
#include "RatingLine.h"
#include "ReplayFile.h"
#include "ReplayFinder.h"
#include "ReplayRun.h"
#include "RulesVersion.h"

namespace plimtok {

namespace {
// Decides whether a rating line is backed by its replay. checkLine gets the file from the finder,
// checkReplay decodes it, and checkDecodedReplay plays the records to their save and compares the
// result with the line. The first step that disagrees returns at once, so a reason names one
// difference even when there are more.
ReplayCheck mismatch(std::string reason) {
    return {ReplayStatus::Mismatch, std::move(reason)};
}
} // namespace

ReplayCheck checkReplay(std::string_view line, std::string_view replayFileBytes,
                        const std::atomic<bool>* stop) {
    ReplayFile replay;
    switch (decodeReplay(replayFileBytes, replay)) {
    case ReplayReading::Damaged:
        return mismatch("файл записи повреждён");
    case ReplayReading::OtherFormat:
        return {ReplayStatus::OtherFormat, {}};
    case ReplayReading::Read:
        break;
    }
    return checkDecodedReplay(line, replay, stop);
}

ReplayCheck checkDecodedReplay(std::string_view line, const ReplayFile& replay,
                               const std::atomic<bool>* stop) {
    // Tested before the line and the run: records made under other rules may play differently
    // here, which would say nothing about the line.
    if (replay.rulesVersion != RulesVersion)
        return {ReplayStatus::OtherRules, {}};
    // The finder may have matched by date and time alone, so a replay of a differing line gets
    // this far and is told apart here.
    if (replay.line != line)
        return mismatch("строка изменена");
    const std::optional<RatingLineFields> fields = parseRatingLine(line);
    if (!fields)
        return mismatch("строка не похожа на результат");

    ReplayRun run(replay.records);
    run.runToEnd(stop);
    // Must come before the save test: a run stopped early may have no save yet and would be
    // reported as a mismatch.
    if (run.stopped())
        return {ReplayStatus::None, "stopped"};
    if (!run.save())
        return mismatch("запись не доходит до сохранения: " + run.divergence());
    const SaveReached& save = *run.save();
    if (save.playerName != fields->playerName)
        return mismatch("имя");
    if (save.passMark != texts::passMark(fields->passed))
        return mismatch("отметка");
    if (save.score != fields->score)
        return mismatch("счёт");
    if (save.level != fields->level)
        return mismatch("сложность");
    // Catches a run that ends with the same name, mark, score and level but in another rule state.
    if (save.stateHash != replay.stateHash)
        return mismatch("игра пошла иначе");
    return {ReplayStatus::Checked, {}};
}

ReplayCheck checkLine(ReplayFinder& replays, std::string_view line, const std::atomic<bool>* stop) {
    const std::optional<FoundReplay> found = replays.find(line);
    if (!found)
        return {ReplayStatus::None, {}};
    // The file exists but could not be read, so the answer is a mismatch and not None.
    if (!found->unreadable.empty())
        return mismatch(found->unreadable);
    return checkReplay(line, found->bytes, stop);
}

std::string statusWord(ReplayStatus status) {
    switch (status) {
    case ReplayStatus::Checked:
        return "проверен";
    case ReplayStatus::Mismatch:
        return "не сходится";
    case ReplayStatus::OtherFormat:
        return "запись другого формата";
    case ReplayStatus::OtherRules:
        return "запись других правил";
    case ReplayStatus::None:
        break;
    }
    return {};
}

} // namespace plimtok
