#pragma once

#include <dravik/protocol/limits.h>

#include <cstddef>
#include <string_view>

// The checks of the values a synced row carries, on text of any code unit (UTF-8 on the
// server, UTF-16 in the app): every character they accept is ASCII.
namespace dravik::protocol {

// 1 to kMaxIdChars of [A-Za-z0-9_-].
template <typename Char> constexpr bool isRowId(std::basic_string_view<Char> s)
{
    if (s.empty() || s.size() > kMaxIdChars)
        return false;
    for (const Char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Exactly kCurrencyCodeChars ASCII letters, of either case.
template <typename Char> constexpr bool isCurrencyCode(std::basic_string_view<Char> s)
{
    if (s.size() != kCurrencyCodeChars)
        return false;
    for (const Char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// "yyyy-MM-dd" in that one form (keys are compared as text, so "2026-3-1" or a five-digit year
// would sort in the wrong place), naming a real day: years 0001 to 9999 of the proleptic
// Gregorian calendar.
template <typename Char> constexpr bool isDayKey(std::basic_string_view<Char> s)
{
    if (s.size() != kDayKeyChars || s[4] != '-' || s[7] != '-')
        return false;
    const auto number = [s](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            value = value * 10 + int(s[i] - '0');
        }
        return value;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

static_assert(
    isDayKey(std::string_view("2024-02-29")) && !isDayKey(std::string_view("2023-02-29")));
static_assert(
    !isDayKey(std::u16string_view(u"0000-01-01")) && !isDayKey(std::string_view("2024-1-01")));
static_assert(isRowId(std::string_view("a-Z_9")) && !isRowId(std::string_view("a b")));

} // namespace dravik::protocol
