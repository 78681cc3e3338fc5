#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravik::server {

// The address as accounts are keyed: trimmed and in lower case. Nullopt when it is not a
// plain address (it goes into mail headers and the SMTP envelope, so no line breaks,
// brackets or quotes get through).
std::optional<std::string> normalizeEmail(std::string_view text);

} // namespace dravik::server
