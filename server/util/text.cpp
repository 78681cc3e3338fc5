/*
 * Cuts text to a byte budget while making it valid UTF-8. utf8Prefix walks the input, asks
 * sequenceLength whether a valid character starts there, and copies either that or a replacement.
 */
#include "util/text.h"

namespace dravik::server {

namespace {

// The length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t sequenceLength(std::string_view s)
{
    // Converted to unsigned because a signed char would make bytes from 0x80 up negative. The text
    // must not be empty, as byte 0 is read unchecked.
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    if (b < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf; // allowed range of the second byte
    if (b >= 0xc2 && b <= 0xdf) {
        n = 2;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        if (b == 0xe0)
            lo = 0xa0; // overlong
        else if (b == 0xed)
            hi = 0x9f; // surrogates
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        if (b == 0xf0)
            lo = 0x90; // overlong
        else if (b == 0xf4)
            hi = 0x8f; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n || byte(1) < lo || byte(1) > hi)
        return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return n;
}

} // namespace

std::string utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    static constexpr std::string_view kReplacement = "\xef\xbf\xbd";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes));
    while (!text.empty()) {
        const std::size_t n = sequenceLength(text);
        const std::string_view piece = n ? text.substr(0, n) : kReplacement;
        // With a limit of 4, "aé€" stops at "aé": 3 bytes are used and the next character needs 3
        // more.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        // An invalid start skips one byte only, so a cut sequence of two bytes gives two
        // replacements.
        text.remove_prefix(n ? n : 1);
    }
    return out;
}

} // namespace dravik::server
