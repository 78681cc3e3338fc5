#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dravik::server {

// Bytes from the operating system's CSPRNG (OpenSSL's RAND_bytes); throws when it fails.
std::string randomBytes(std::size_t n);
std::string toHex(std::string_view bytes);
std::string sha256Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);
// Comparison whose time does not depend on where the texts differ.
bool equalConstantTime(std::string_view a, std::string_view b);
// A six-digit code, uniform over 000000-999999.
std::string randomCode();
// A random (version 4) UUID in lower case.
std::string randomUuid();

} // namespace dravik::server
