#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The form of a sign-in address, shared by the app (which checks it before asking for a code)
// and dravik-sync-server (which keys accounts by it).
namespace dravik::protocol {

// Longest address taken, and longest part before the "@".
inline constexpr std::size_t kMaxEmailChars = 254;
inline constexpr std::size_t kMaxEmailLocalChars = 64;

// The address as accounts are keyed: trimmed and in lower case. Nullopt when it is not a
// plain address (it goes into mail headers and the SMTP envelope, so no line breaks,
// brackets or quotes get through). `text` is UTF-8; bytes above ASCII are kept as they are.
inline std::optional<std::string> normalizeEmail(std::string_view text)
{
    const char* space = " \t\r\n\f\v";
    const auto b = text.find_first_not_of(space);
    if (b == std::string_view::npos)
        return std::nullopt;
    text = text.substr(b, text.find_last_not_of(space) - b + 1);
    if (text.size() > kMaxEmailChars)
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x21 || c == 0x7f || std::strchr("<>()[],;:\\\"", c))
            return std::nullopt;
        out.push_back(
            c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
    }
    const auto at = out.find('@');
    if (at == std::string::npos || at == 0 || at > kMaxEmailLocalChars
        || out.find('@', at + 1) != std::string::npos || at + 1 == out.size() || out[at + 1] == '.'
        || out.back() == '.')
        return std::nullopt;
    return out;
}

} // namespace dravik::protocol
