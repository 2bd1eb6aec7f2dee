// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlockCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <sys/file.h>

namespace {
// Counts flock calls across threads; the flock defined below adds one and passes the call to the
// next definition, which dlsym looks up once.
std::atomic<int> calls{0};
} // namespace

extern "C" int flock(int fd, int operation) noexcept {
    static const auto Real = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    ++calls;
    return Real(fd, operation);
}

namespace plimtok::test {

int flockCalls() {
    return calls;
}

void resetFlockCalls() {
    calls = 0;
}

} // namespace plimtok::test
