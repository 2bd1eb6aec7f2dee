// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace plimtok {

// The instants inside a save where another program's change to the rating
// file is hardest to survive. Tests step in at them to change the file at
// exactly that point; the game watches none, and a save then goes straight
// on.
enum class SaveMoment {
    LockTaken,     // the folder's lock is had; the link not yet looked at again
    BeforeReplace, // the new document is written and synced; the file not yet looked at again
};

// For as long as it lives, `onMoment` runs at each of those instants of
// every save in this process. One watcher at a time.
class SaveMomentWatcher {
  public:
    explicit SaveMomentWatcher(std::function<void(SaveMoment)> onMoment);
    ~SaveMomentWatcher();
    SaveMomentWatcher(const SaveMomentWatcher&) = delete;
    SaveMomentWatcher& operator=(const SaveMomentWatcher&) = delete;
};

// Called by the save at each moment.
void reachSaveMoment(SaveMoment moment);

} // namespace plimtok
