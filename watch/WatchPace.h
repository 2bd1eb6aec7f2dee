// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace plimtok {

// How far a watcher's recorded time moves on in a stretch of real time: the
// chosen speed times the real time, except that with "skip waiting" a stretch
// where nothing moves passes in at most half a second, whatever it lasted.
class WatchPace {
  public:
    static constexpr double StillStretchRealMs = 500;

    void setSpeed(int speed) { speed_ = speed; }
    int speed() const { return speed_; }
    void setSkipWaiting(bool skip) { skipWaiting_ = skip; }
    bool skipWaiting() const { return skipWaiting_; }

    // A new stretch begins: the scene changed, or the watcher sought.
    void sceneChanged() { stillRealMs_ = 0; }

    // The recorded milliseconds to move on after `realMs` real ones, in a
    // scene that is `still` and changes next `toNextChangeMs` recorded
    // milliseconds from now (none: it never changes again).
    double advance(double realMs, bool still, std::optional<double> toNextChangeMs);

  private:
    int speed_ = 1;
    bool skipWaiting_ = true;
    // The real time the current still stretch has been shown.
    double stillRealMs_ = 0;
};

} // namespace plimtok
