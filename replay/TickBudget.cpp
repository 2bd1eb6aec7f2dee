// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickBudget.h"

#include "RecordReader.h"

#include <algorithm>

namespace plimtok {

std::uint64_t TickBudget::mostTicksOfRun(std::uint64_t elapsedMs, std::uint32_t intervalMs) {
    const std::uint64_t interval = std::max(intervalMs, FastestIntervalMs);
    return (elapsedMs + std::uint64_t{2} * TimeStepMs) * 10 / (9 * interval) + 2;
}

std::string tickBudgetExceeded(std::string_view records) {
    std::uint64_t ticks = 0;
    std::uint64_t allowed = 0;
    try {
        for (RecordReader reader(records); !reader.atEnd();) {
            const Record record = reader.take();
            if (record.kind != RecordKind::Ticks)
                continue;
            ticks += record.number;
            if (ticks > TickBudget::MostTicks)
                return "more ticks than a day of play holds";
            // A recording cut in a run (one still being played) holds no
            // time for its last run: only the day bounds it.
            allowed += reader.atEnd()
                           ? record.number
                           : TickBudget::mostTicksOfRun(reader.peek().timeMs - record.timeMs,
                                                        TickBudget::FastestIntervalMs);
        }
    } catch (const DamagedRecording&) { // NOLINT(bugprone-empty-catch): playing them says where
        // Records that break are counted as far as they read: playing them
        // tells where they break.
    }
    if (ticks > allowed)
        return "more ticks than fit in the recorded time";
    return {};
}

} // namespace plimtok
