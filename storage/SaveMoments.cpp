// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveMoments.h"

#include <utility>

namespace plimtok {

namespace {
// A single process-wide callback, kept in a function-local static so that it exists from its first
// use, is set by a living watcher, emptied by its destructor and called at each moment reached.
std::function<void(SaveMoment)>& currentWatcher() {
    static std::function<void(SaveMoment)> watcher;
    return watcher;
}
} // namespace

SaveMomentWatcher::SaveMomentWatcher(std::function<void(SaveMoment)> onMoment) {
    currentWatcher() = std::move(onMoment);
}

SaveMomentWatcher::~SaveMomentWatcher() {
    currentWatcher() = nullptr;
}

void reachSaveMoment(SaveMoment moment) {
    if (const auto& watcher = currentWatcher())
        watcher(moment);
}

} // namespace plimtok
