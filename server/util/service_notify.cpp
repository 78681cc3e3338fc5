#include "util/service_notify.h"

#include <systemd/sd-daemon.h>

namespace dravik::server {

void notifyReady()
{
    // The socket is read once and left in place: a later STOPPING=1 uses it too.
    sd_notify(0, "READY=1");
}

void notifyStopping()
{
    sd_notify(0, "STOPPING=1");
}

} // namespace dravik::server
