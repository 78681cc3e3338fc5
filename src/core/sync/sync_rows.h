#pragma once

#include "core/db/records.h"
#include "core/sync/json_writer.h"

#include <dravik/protocol/limits.h>

#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The JSON row forms of the three synced tables, one form for both directions. Rows are
// written with members in column order and without the local pending flag. Reading checks
// required members and their JSON types, then the values the application relies on: ids
// (1 to 64 letters, digits, "-", "_"), currency codes of three ASCII letters (kept as they
// are; money reads every code but "USD" as roubles), recurrences of at most 32 characters
// (any text but the four reads as monthly), canonical day keys, priorities 1 to 3, change
// times not before 1970, and text lengths: the rules and limits the server keeps
// (dravik/protocol/rows.h), so that whatever one device may hold every other takes too. Any
// fault is a ResponseFormatError. It fills the defaults, keeps integers exact
// (an integer beyond the 64-bit range is out of range, never rounded into it), truncates
// fractions toward zero, and gives change sets with every column present and the pending
// flag cleared.
// Amounts may be any 64-bit value; totals saturate instead (CurrencyTotals).

namespace dravik {

// Whether `text` is a currency code the rows may carry: exactly three ASCII letters.
bool isCurrencyCode(QStringView text);

// Whether `text` is a day key in its one canonical form "yyyy-MM-dd" naming a real day.
bool isSyncDayKey(QStringView text);

void writeRow(JsonWriter& w, const Tag& row);
void writeRow(JsonWriter& w, const Expense& row);
void writeRow(JsonWriter& w, const WishlistItem& row);

// A JSON number as the readers need it: integers exactly, anything else as a double.
struct JsonNumber {
    bool isInteger = false;
    std::int64_t integer = 0;
    // For a number that is not an integer in the 64-bit range; an integer beyond that range
    // is an infinity of its sign, so that it is out of range however it would round.
    double real = 0;

    bool operator==(const JsonNumber&) const = default;
};

// One member of a received row, as much as the readers look at.
struct MemberValue {
    enum class Kind : std::uint8_t { absent, null, string, boolean, number, other };
    Kind kind = Kind::absent;
    bool boolean = false;
    JsonNumber number;
    QString text;

    bool operator==(const MemberValue&) const = default;
};

// Every member name a synced row may carry, across the three tables.
enum class Member : std::uint8_t {
    id,
    title,
    note,
    amountMinor,
    currency,
    tagId,
    spentOn,
    recurrence,
    recurrenceUntil,
    updatedAtMs,
    deleted,
    name,
    color,
    icon,
    sortOrder,
    priority,
    plannedOn,
    purchased,
};
inline constexpr int kMemberCount = int(Member::purchased) + 1;
const char* memberName(Member m);
// The member of that name; nothing for a name no table has.
std::optional<Member> memberNamed(std::string_view name);

// A received row, by member; members of other names are not kept. Whoever fills it lets a
// repeated member replace the earlier one, as the JSON reader of Qt does.
class RowMembers {
public:
    bool isObject = true;

    MemberValue& operator[](Member m) { return values_[std::size_t(m)]; }
    const MemberValue& operator[](Member m) const { return values_[std::size_t(m)]; }
    // Every member absent again; the texts stay allocated for the next row.
    void clear();

private:
    std::array<MemberValue, kMemberCount> values_;
};

RowMembers rowMembers(const QJsonValue& row);
MemberValue memberValue(const QJsonValue& v);

TagsCompanion readTagRow(const RowMembers& row);
ExpensesCompanion readExpenseRow(const RowMembers& row);
WishlistItemsCompanion readWishlistRow(const RowMembers& row);
TagsCompanion readTagRow(const QJsonValue& row);
ExpensesCompanion readExpenseRow(const QJsonValue& row);
WishlistItemsCompanion readWishlistRow(const QJsonValue& row);

// The two members read before a row is applied: "id" and "updated_at_ms".
struct RowStamp {
    QString id;
    std::int64_t updatedAtMs = 0;

    bool operator==(const RowStamp&) const = default;
};
RowStamp readRowStamp(const RowMembers& row, const char* table);
RowStamp readRowStamp(const QJsonValue& row, const char* table);

// A JSON number as a 64-bit integer: integers exactly, fractions truncated toward zero.
// Throws ResponseFormatError for other types or numbers out of range.
std::int64_t readJsonInteger(const MemberValue& v, const char* what);
std::int64_t readJsonInteger(const QJsonValue& v, const char* what);

} // namespace dravik
