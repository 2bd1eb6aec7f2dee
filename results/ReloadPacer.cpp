// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReloadPacer.h"

#include <algorithm>

namespace plimtok {

ReloadPacer::ReloadPacer(int quietMs, int longestWaitMs, QObject* parent)
    : QObject(parent), quietMs_(quietMs), longestWaitMs_(longestWaitMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ReloadPacer::reload);
}

void ReloadPacer::changed() {
    if (!timer_.isActive())
        firstChange_.start();
    // Each change puts the read off until the file is quiet, but never past
    // the longest wait since the first change not yet read.
    const auto untilLongest =
        static_cast<int>(std::max<qint64>(0, longestWaitMs_ - firstChange_.elapsed()));
    timer_.start(std::min(quietMs_, untilLongest));
}

} // namespace plimtok
