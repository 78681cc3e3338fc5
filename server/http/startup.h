#pragma once

#include "util/config.h"

namespace dravik::server {

// Runs the server until SIGINT or SIGTERM; returns the process's exit status.
int runServer(const Config& config);

} // namespace dravik::server
