// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveMoments.h"

#include <utility>

namespace plimtok {

namespace {
std::function<void(SaveMoment)>& watcher() {
    static std::function<void(SaveMoment)> watcher;
    return watcher;
}
} // namespace

SaveMomentWatcher::SaveMomentWatcher(std::function<void(SaveMoment)> onMoment) {
    watcher() = std::move(onMoment);
}

SaveMomentWatcher::~SaveMomentWatcher() {
    watcher() = nullptr;
}

void reachSaveMoment(SaveMoment moment) {
    if (const auto& watcher = watcher())
        watcher(moment);
}

} // namespace plimtok
