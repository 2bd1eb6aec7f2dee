// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded with LD_PRELOAD into a Qt program started by FirstPaintTimer: it
// notes the moment the program first sends a window's painted pixels to the
// X server (Qt's raster windows reach the screen through MIT-SHM PutImage)
// and writes it, as CLOCK_MONOTONIC nanoseconds followed by the processor
// time used so far, to the descriptor named in FIRST_PAINT_FD. The program
// itself is not changed in any way.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

// The few libxcb types the hook needs, as libxcb declares them; the program
// brings libxcb itself, so neither its headers nor its library are needed here.
struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
using xcb_drawable_t = std::uint32_t;
using xcb_gcontext_t = std::uint32_t;
using xcb_shm_seg_t = std::uint32_t;

namespace {

// Smaller puts (cursors, icons) are not a painted window.
constexpr std::uint16_t MinimumWindowPixels = 200;

std::atomic<bool> reported{false};

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void reportFirstPaint() {
    if (reported.exchange(true))
        return;
    // When, and how much processor time the program had used by then.
    const std::int64_t figures[2] = {nanoseconds(CLOCK_MONOTONIC),
                                     nanoseconds(CLOCK_PROCESS_CPUTIME_ID)};
    const char* fdText = std::getenv("FIRST_PAINT_FD");
    int fd = -1;
    if (fdText && std::from_chars(fdText, fdText + std::strlen(fdText), fd).ec == std::errc{} &&
        fd >= 0)
        (void)!::write(fd, figures, sizeof figures);
}

// Qt's platform plugin, and the xcb libraries with it, are opened as local
// libraries, out of reach of RTLD_NEXT: ask the library itself.
void* loadedSymbol(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol)
        std::abort();
    return symbol;
}

using PutImage = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t,
                                       uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int16_t,
                                       int16_t, uint8_t, uint8_t, uint8_t, xcb_shm_seg_t, uint32_t);

} // namespace

extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable,
                                               xcb_gcontext_t gc, uint16_t total_width,
                                               uint16_t total_height, uint16_t src_x,
                                               uint16_t src_y, uint16_t src_width,
                                               uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                               uint8_t depth, uint8_t format, uint8_t send_event,
                                               xcb_shm_seg_t shmseg, uint32_t offset) {
    static const auto real =
        reinterpret_cast<PutImage>(loadedSymbol("libxcb-shm.so.0", "xcb_shm_put_image"));
    const xcb_void_cookie_t cookie =
        real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
             dst_y, depth, format, send_event, shmseg, offset);
    if (!reported && src_width >= MinimumWindowPixels && src_height >= MinimumWindowPixels) {
        // The request only counts once it has left for the server.
        using Flush = int (*)(xcb_connection_t*);
        static const auto flush = reinterpret_cast<Flush>(loadedSymbol("libxcb.so.1", "xcb_flush"));
        if (flush)
            flush(c);
        reportFirstPaint();
    }
    return cookie;
}
