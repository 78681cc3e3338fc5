#pragma once

#include <dravik/protocol/limits.h>
#include <dravik/protocol/values.h>
#include <dravik/protocol/wire.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The three synced tables as both programs read them: each table's members in the order the
// rows are written, which is also the order of the app's columns (the app's SQL column of a
// member has the member's name), and the rule each value follows.
namespace dravik::protocol {

inline constexpr const char* kMemberId = "id";
inline constexpr const char* kMemberTitle = "title";
inline constexpr const char* kMemberNote = "note";
inline constexpr const char* kMemberAmountMinor = "amount_minor";
inline constexpr const char* kMemberCurrency = "currency";
inline constexpr const char* kMemberTagId = "tag_id";
inline constexpr const char* kMemberSpentOn = "spent_on";
inline constexpr const char* kMemberRecurrence = "recurrence";
inline constexpr const char* kMemberRecurrenceUntil = "recurrence_until";
inline constexpr const char* kMemberUpdatedAtMs = "updated_at_ms";
inline constexpr const char* kMemberDeleted = "deleted";
inline constexpr const char* kMemberName = "name";
inline constexpr const char* kMemberColor = "color";
inline constexpr const char* kMemberIcon = "icon";
inline constexpr const char* kMemberSortOrder = "sort_order";
inline constexpr const char* kMemberPriority = "priority";
inline constexpr const char* kMemberPlannedOn = "planned_on";
inline constexpr const char* kMemberPurchased = "purchased";

inline constexpr std::int64_t kMinPriority = 1;
inline constexpr std::int64_t kMaxPriority = 3;
inline constexpr std::int64_t kDefaultPriority = 2;
inline constexpr const char* kDefaultRecurrence = "none";

// What a member's value must be. An optional member that is absent or null takes its
// fallback; every number is a 64-bit integer (a fraction is cut toward zero).
enum class Rule : std::uint8_t {
    id, // text: isRowId
    text, // text of at most maxChars code points
    currency, // isCurrencyCode
    nullableId, // null or an id
    dayKey, // isDayKey
    nullableDayKey, // null or a day key
    integer,
    priority, // an integer kMinPriority to kMaxPriority
    boolean,
    stamp, // the change time in ms since 1970: an integer not below 0
};

struct MemberRule {
    const char* name;
    Rule rule;
    bool required;
    std::size_t maxChars = 0; // for text
    const char* textFallback = "";
    std::int64_t integerFallback = 0; // for integers and booleans (0 or 1)
};

inline constexpr MemberRule kTagMembers[] = {
    {kMemberId, Rule::id, true, kMaxIdChars},
    {kMemberName, Rule::text, true, kMaxTagNameChars},
    {kMemberColor, Rule::text, true, kMaxTagColorChars},
    {kMemberIcon, Rule::text, false, kMaxTagIconChars},
    {kMemberSortOrder, Rule::integer, false},
    {kMemberUpdatedAtMs, Rule::stamp, true},
    {kMemberDeleted, Rule::boolean, false},
};

inline constexpr MemberRule kExpenseMembers[] = {
    {kMemberId, Rule::id, true, kMaxIdChars},
    {kMemberTitle, Rule::text, true, kMaxTitleChars},
    {kMemberNote, Rule::text, false, kMaxNoteChars},
    {kMemberAmountMinor, Rule::integer, true},
    {kMemberCurrency, Rule::currency, true, kCurrencyCodeChars},
    {kMemberTagId, Rule::nullableId, false, kMaxIdChars},
    {kMemberSpentOn, Rule::dayKey, true, kDayKeyChars},
    // Texts other than the four are kept: the app reads them as monthly.
    {kMemberRecurrence, Rule::text, false, kMaxRecurrenceChars, kDefaultRecurrence},
    {kMemberRecurrenceUntil, Rule::nullableDayKey, false, kDayKeyChars},
    {kMemberUpdatedAtMs, Rule::stamp, true},
    {kMemberDeleted, Rule::boolean, false},
};

inline constexpr MemberRule kWishlistMembers[] = {
    {kMemberId, Rule::id, true, kMaxIdChars},
    {kMemberTitle, Rule::text, true, kMaxTitleChars},
    {kMemberNote, Rule::text, false, kMaxNoteChars},
    {kMemberAmountMinor, Rule::integer, true},
    {kMemberCurrency, Rule::currency, true, kCurrencyCodeChars},
    {kMemberPriority, Rule::priority, false, 0, "", kDefaultPriority},
    {kMemberTagId, Rule::nullableId, false, kMaxIdChars},
    {kMemberPlannedOn, Rule::nullableDayKey, false, kDayKeyChars},
    {kMemberPurchased, Rule::boolean, false},
    {kMemberUpdatedAtMs, Rule::stamp, true},
    {kMemberDeleted, Rule::boolean, false},
};

struct SyncedTable {
    const char* name; // in the sync exchange
    std::span<const MemberRule> members;
};

// In the order the exchange lists them.
inline constexpr SyncedTable kSyncedTables[] = {
    {kTableTags, kTagMembers},
    {kTableExpenses, kExpenseMembers},
    {kTableWishlist, kWishlistMembers},
};

} // namespace dravik::protocol
