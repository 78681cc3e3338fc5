#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravik::server {

// At most `maxBytes` bytes of `text`, cut only between characters; bytes that are not valid
// UTF-8 (stray continuation bytes, overlong forms, surrogates, cut sequences) become U+FFFD.
std::string utf8Prefix(std::string_view text, std::size_t maxBytes);

} // namespace dravik::server
