// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok::server {

// Tells the service manager how the server is doing (Type=notify): "ready"
// once it listens, "stopping" once it was asked to stop. Outside systemd
// (no $NOTIFY_SOCKET) both do nothing.
void notifyReady();
void notifyStopping();

} // namespace plimtok::server
