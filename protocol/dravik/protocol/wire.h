#pragma once

// Member names of the sync answer beyond the rows themselves.
//   {"changes": {"tags": [...], "expenses": [...], "wishlist": [...]},
//    "cursor": N, "more": true|false,
//    "rejected": [{"table": "expenses", "id": "...", "index": 0, "error": "..."}]}
// "more" true: rows after "cursor" remain; the client asks again at once.
// "rejected": pushed rows the server refused and did not store, each with its reason; "id"
// is null when the row had no id text.
// A client that knows neither member still works: it ignores both.
namespace dravik::protocol {

inline constexpr const char* kMemberChanges = "changes";
inline constexpr const char* kMemberCursor = "cursor";
inline constexpr const char* kMemberMore = "more";
inline constexpr const char* kMemberRejected = "rejected";
inline constexpr const char* kMemberRejectedTable = "table";
inline constexpr const char* kMemberRejectedId = "id";
inline constexpr const char* kMemberRejectedError = "error";
// The refused row's place in its table's array of the request (from 0): names a row whose
// id could not be read.
inline constexpr const char* kMemberRejectedIndex = "index";

inline constexpr const char* kTableTags = "tags";
inline constexpr const char* kTableExpenses = "expenses";
inline constexpr const char* kTableWishlist = "wishlist";

} // namespace dravik::protocol
