#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace plimtok::bench {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1.
inline long statusKilobytes(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &value);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Resident memory now, and the most it has ever been.
inline long residentKilobytes() { return statusKilobytes("VmRSS"); }
inline long peakResidentKilobytes() { return statusKilobytes("VmHWM"); }

// Runs `frames` frames through `frame`, each followed by the event loop's
// pending work (the repaint it asked for and its trip to the X server), and
// prints the resident memory after frame `checkpoint`, after the last frame,
// and the peak, as "name=value" words on one line.
template <typename Frame> void runFramesAndReport(int frames, int checkpoint, Frame&& frame)
{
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
