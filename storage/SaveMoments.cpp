// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveMoments.h"

#include <utility>

namespace plimtok {

namespace {
std::function<void(SaveMoment)>& Watcher() {
    static std::function<void(SaveMoment)> watcher;
    return watcher;
}
} // namespace

SaveMomentWatcher::SaveMomentWatcher(std::function<void(SaveMoment)> onMoment) {
    Watcher() = std::move(onMoment);
}

SaveMomentWatcher::~SaveMomentWatcher() {
    Watcher() = nullptr;
}

void ReachSaveMoment(SaveMoment moment) {
    if (const auto& watcher = Watcher())
        watcher(moment);
}

} // namespace plimtok
