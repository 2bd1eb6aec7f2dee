// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchPace.h"

#include <algorithm>

namespace plimtok {

double WatchPace::advance(double realMs, bool still, std::optional<double> toNextChangeMs) {
    const double atSpeed = realMs * speed_;
    if (!skipWaiting_ || !still || !toNextChangeMs)
        return atSpeed;
    // What is left of the stretch is spread over what is left of the half
    // second, so the stretch ends when the half second does.
    const double realLeft = StillStretchRealMs - stillRealMs_;
    stillRealMs_ += realMs;
    if (realLeft <= realMs)
        return std::max(atSpeed, *toNextChangeMs);
    return std::max(atSpeed, *toNextChangeMs * realMs / realLeft);
}

} // namespace plimtok
