// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayWorkBound.h"

#include "RecordReader.h"

#include <algorithm>

namespace plimtok::server {

namespace {
// A quarter more than the recorded times allow, and a few hundred ticks
// more: timers fire late and early, never by that much.
constexpr std::uint64_t JitterPercent = 125;
constexpr std::uint64_t JitterTicks = 500;
} // namespace

std::string ReplayWork::excess() const {
    if (ticks > MostTicksInADay)
        return "в записи больше тиков, чем вмещают сутки игры";
    const std::uint64_t allowed = lastTimeMs / FastestTickMs * JitterPercent / 100 + JitterTicks;
    if (ticks > allowed)
        return "в записи больше тиков, чем успели бы пройти за её время";
    return {};
}

ReplayWork measureReplayWork(std::string_view records) {
    ReplayWork work;
    RecordReader reader(records);
    while (!reader.atEnd()) {
        const Record record = reader.take();
        if (record.kind == RecordKind::Ticks)
            // Saturating: a claim past the day bound is refused anyway.
            work.ticks = std::min(work.ticks + record.number, ReplayWork::MostTicksInADay + 1);
        work.lastTimeMs = std::max<std::uint64_t>(work.lastTimeMs, record.timeMs);
    }
    return work;
}

} // namespace plimtok::server
