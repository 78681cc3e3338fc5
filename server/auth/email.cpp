/*
 * Trims, checks and lower-cases an address, giving nullopt at the first rule it breaks.
 */
#include "auth/email.h"

#include <cstring>

namespace dravik::server {

std::optional<std::string> normalizeEmail(std::string_view text)
{
    const char* space = " \t\r\n\f\v";
    const auto b = text.find_first_not_of(space);
    if (b == std::string_view::npos)
        return std::nullopt;
    text = text.substr(b, text.find_last_not_of(space) - b + 1);
    if (text.size() > 254)
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes from 0x80 up pass the range test; as negative chars they would fall below
    // 0x21 and be refused.
    for (unsigned char c : text) {
        if (c < 0x21 || c == 0x7f || std::strchr("<>()[],;:\\\"", c))
            return std::nullopt;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
    }
    // The index of the @ is also the length of the part before it: "a@b" gives 1.
    const auto at = out.find('@');
    if (at == std::string::npos || at == 0 || at > 64 || out.find('@', at + 1) != std::string::npos
        || at + 1 == out.size() || out[at + 1] == '.' || out.back() == '.')
        return std::nullopt;
    return out;
}

} // namespace dravik::server
