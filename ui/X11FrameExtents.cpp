// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plimtok {

namespace {

xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Qt owns the connection and callers only borrow it. Null means that the application does not
    // run on X11.
    return x11 ? x11->connection() : nullptr;
}

// xcb hands its replies over to be freed with free().
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

} // namespace

std::optional<QMargins> x11FrameExtents(const QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    // winId() would create a native window where there is none yet, so that case ends here first.
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const char name[] = "_NET_FRAME_EXTENTS";
    // The 1 asks for the atom only if it already exists on the server; XCB_ATOM_NONE is the answer
    // if not. The length leaves out the closing null.
    const ReplyPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The 0 leaves the property in place after the read. A window without it gives a reply of
    // format 0, which the check below turns down.
    const ReplyPointer<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit values: left, right, top, bottom.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    std::array<std::uint32_t, 4> extents{};
    std::memcpy(extents.data(), xcb_get_property_value(property.get()), sizeof extents);
    // QMargins takes left, top, right, bottom, so the middle two swap: 1, 2, 20, 3 becomes left 1,
    // top 20, right 2, bottom 3.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

bool placeX11Client(const QWidget& window, QRect client) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    // The order must be that of the mask bits: x, y, width, height. A negative x or y keeps its
    // bit pattern through the cast.
    const std::array<std::uint32_t, 4> values{
        static_cast<std::uint32_t>(client.x()), static_cast<std::uint32_t>(client.y()),
        static_cast<std::uint32_t>(client.width()), static_cast<std::uint32_t>(client.height())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    // xcb only queues the request, and the flush sends it. True says that it was sent, not that
    // the window has moved.
    xcb_flush(connection);
    return true;
}

} // namespace plimtok
