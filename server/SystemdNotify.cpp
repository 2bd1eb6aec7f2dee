// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemdNotify.h"

#include <systemd/sd-daemon.h>

namespace plimtok::server {

void notifyReady() {
    // 0 unsets nothing: a child the server might start would not inherit
    // $NOTIFY_SOCKET's meaning anyway, and the server starts none.
    sd_notify(0, "READY=1\nSTATUS=Listening");
}

void notifyStopping() {
    sd_notify(0, "STOPPING=1\nSTATUS=Finishing the requests in flight");
}

} // namespace plimtok::server
