#pragma once

#include <cstddef>

// Limits of the sync exchange, shared by the app and dravik-sync-server. Lengths count
// Unicode code points: a text field capped at N UTF-16 units never exceeds N of them.
namespace dravik::protocol {

// A row whose text is longer is refused alone; the app's fields stop at these lengths.
inline constexpr std::size_t kMaxTitleChars = 500;
inline constexpr std::size_t kMaxNoteChars = 5000;
inline constexpr std::size_t kMaxTagNameChars = 200;
inline constexpr std::size_t kMaxTagIconChars = 100;
inline constexpr std::size_t kMaxTagColorChars = 100;
// Ids (and tag ids) are 1 to this many of [A-Za-z0-9_-].
inline constexpr std::size_t kMaxIdChars = 64;
// A currency code is three ASCII letters; codes other than RUB and USD are kept as they are.
inline constexpr std::size_t kCurrencyCodeChars = 3;
// A day key is "yyyy-MM-dd".
inline constexpr std::size_t kDayKeyChars = 10;
// The recurrence is any text up to this length; texts other than the four read as monthly.
inline constexpr std::size_t kMaxRecurrenceChars = 32;

// One push carries at most this many rows in a body of at most this many bytes (the server's
// defaults; an operator may change them).
inline constexpr std::size_t kDefaultMaxPushRows = 5000;
inline constexpr std::size_t kDefaultMaxBodyBytes = 4u * 1024 * 1024;
// One pull page: at most this many rows or about this many bytes of rows, whichever is first.
inline constexpr std::size_t kPullPageRows = 5000;
inline constexpr std::size_t kPullPageBytes = 4u * 1024 * 1024;

} // namespace dravik::protocol
