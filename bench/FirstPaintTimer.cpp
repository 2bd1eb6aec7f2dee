// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time of a Qt program: from just before it is started to the moment
// it first puts a painted window on the X server, as reported by
// FirstPaintProbe loaded into it. Prints the milliseconds, and the processor
// milliseconds the program had used by then, then ends the program.
//
//   FirstPaintTimer PROBE.so WORKDIR PROGRAM [ARGS...]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int TimeoutMs = 20000;

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10'000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROBE.so WORKDIR PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    int channel[2];
    if (pipe(channel) != 0)
        return 2;

    const std::int64_t started = monotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (chdir(argv[2]) != 0)
            _exit(127);
        setenv("LD_PRELOAD", argv[1], 1);
        setenv("FIRST_PAINT_FD", std::to_string(channel[1]).c_str(), 1);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    close(channel[1]);

    pollfd wait{channel[0], POLLIN, 0};
    std::int64_t painted[2] = {0, 0};
    const bool reported = poll(&wait, 1, TimeoutMs) == 1 &&
                          read(channel[0], painted, sizeof painted) == sizeof painted;
    stop(child);
    if (!reported) {
        std::fprintf(stderr, "%s: no window was painted within %d ms\n", argv[3], TimeoutMs);
        return 1;
    }
    std::printf("%.1f %.1f\n", static_cast<double>(painted[0] - started) / 1e6,
                static_cast<double>(painted[1]) / 1e6);
    return 0;
}
