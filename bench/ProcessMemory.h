// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plimtok::bench {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1. Read
// with plain system calls into the stack: stdio's buffer would come from the
// heap, and the measurement itself would then move the figure it measures.
inline long statusKilobytes(const char* field) {
    char status[8192];
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t filled = 0;
    for (ssize_t got; filled < sizeof status - 1 &&
                      (got = ::read(fd, status + filled, sizeof status - 1 - filled)) > 0;)
        filled += static_cast<std::size_t>(got);
    ::close(fd);
    status[filled] = '\0';

    const std::size_t length = std::strlen(field);
    for (const char* line = status; *line;) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            return std::strtol(line + length + 1, nullptr, 10);
        const char* next = std::strchr(line, '\n');
        if (!next)
            break;
        line = next + 1;
    }
    return -1;
}

// Resident memory now, and the most it has ever been.
inline long residentKilobytes() {
    return statusKilobytes("VmRSS");
}
inline long peakResidentKilobytes() {
    return statusKilobytes("VmHWM");
}

// Runs `frames` frames through `frame`, each followed by the event loop's
// pending work (the repaint it asked for and its trip to the X server), and
// prints the resident memory after frame `checkpoint`, after the last frame,
// and the peak, as "name=value" words on one line.
template <typename Frame> void runFramesAndReport(int frames, int checkpoint, Frame&& frame) {
    long atCheckpoint = -1;
    for (int i = 1; i <= frames; ++i) {
        frame(i);
        QCoreApplication::processEvents();
        if (i == checkpoint)
            atCheckpoint = residentKilobytes();
    }
    std::printf("frames=%d rss_kb_at_%d=%ld rss_kb_at_end=%ld peak_rss_kb=%ld\n", frames,
                checkpoint, atCheckpoint, residentKilobytes(), peakResidentKilobytes());
}

} // namespace plimtok::bench
