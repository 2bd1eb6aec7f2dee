// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok::test {

// FlockCounter.cpp stands between the code and the C library's flock and
// counts the calls, for tests that show a reader takes no lock. Compile it
// into those tests alone: every other program must reach the real flock.
int flockCalls();
void resetFlockCalls();

} // namespace plimtok::test
