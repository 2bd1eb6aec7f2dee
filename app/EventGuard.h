// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MessageBoxes.h"

#include <QObject>

#include <exception>
#include <utility>

namespace plimtok {

// Every way into the game (a timer, a key, a click, a menu command) runs
// through this: a failure shows its message in the error box, the rest of
// that handler is skipped, and the game goes on.
template <typename Handler> void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        MessageBoxes::showError(QString::fromUtf8(error.what()));
    } catch (...) {
        MessageBoxes::showError(QString());
    }
}

// Connects `signal` of `sender` to `handler`, run guarded as above, for as
// long as `receiver` lives.
template <typename Sender, typename Signal, typename Handler>
void ConnectGuarded(Sender* sender, Signal signal, QObject* receiver, Handler handler) {
    QObject::connect(sender, signal, receiver,
                     [handler = std::move(handler)] { RunGuarded(handler); });
}

// As ConnectGuarded, and runs `after` once the handler has ended, failed or
// not.
template <typename Sender, typename Signal, typename Handler, typename After>
void ConnectGuarded(Sender* sender, Signal signal, QObject* receiver, Handler handler,
                    After after) {
    QObject::connect(sender, signal, receiver,
                     [handler = std::move(handler), after = std::move(after)] {
                         RunGuarded(handler);
                         after();
                     });
}

} // namespace plimtok
