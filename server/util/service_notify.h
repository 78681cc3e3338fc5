#pragma once

namespace dravik::server {

// Tells the service manager (systemd, Type=notify) that the server listens, and later that it
// is stopping. Does nothing when no manager asked for it (NOTIFY_SOCKET unset).
void notifyReady();
void notifyStopping();

} // namespace dravik::server
