#pragma once

#include <string>

namespace dravik::server {

// The secret the sign-in codes are signed with: read from `path`, or made and written there
// (mode 0600, never over an existing file) when the file does not exist yet. Throws
// ConfigError when it cannot be read, is too short, or cannot be written.
std::string loadOrCreateSecret(const std::string& path);

} // namespace dravik::server
