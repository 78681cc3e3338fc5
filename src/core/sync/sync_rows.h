#pragma once

#include "core/db/records.h"
#include "core/sync/json_writer.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>

// The JSON row forms of the three synced tables, one form for both directions. Rows are
// written with members in column order and without the local pending flag. Reading checks
// required members and their JSON types, then the values the application relies on: ids
// (1 to 64 letters, digits, "-", "_"), currency codes, recurrences, canonical day keys,
// priorities 1 to 3, change times not before 1970, and text lengths (the server's own
// limits). Any fault is a ResponseFormatError. It fills the defaults, truncates fractions
// toward zero, and gives change sets with every column present and the pending flag cleared.
// Amounts may be any 64-bit value; totals saturate instead (CurrencyTotals).

namespace dravik {

// Longest values a received row may carry, in characters (code points).
inline constexpr qsizetype kMaxRowIdLength = 64;
inline constexpr qsizetype kMaxTitle = 500;
inline constexpr qsizetype kMaxNote = 5000;
inline constexpr qsizetype kMaxTagName = 200;
inline constexpr qsizetype kMaxIcon = 100;
inline constexpr qsizetype kMaxColor = 32;

// Whether `text` is a day key in its one canonical form "yyyy-MM-dd" naming a real day.
bool isSyncDayKey(const QString& text);

void writeRow(JsonWriter& w, const Tag& row);
void writeRow(JsonWriter& w, const Expense& row);
void writeRow(JsonWriter& w, const WishlistItem& row);

TagsCompanion readTagRow(const QJsonValue& row);
ExpensesCompanion readExpenseRow(const QJsonValue& row);
WishlistItemsCompanion readWishlistRow(const QJsonValue& row);

// The two members read before a row is applied: "id" and "updated_at_ms".
struct RowStamp {
    QString id;
    std::int64_t updatedAtMs = 0;
};
RowStamp readRowStamp(const QJsonValue& row, const char* table);

// A JSON number as a 64-bit integer: integers exactly, fractions truncated toward zero.
// Throws ResponseFormatError for other types or numbers out of range.
std::int64_t readJsonInteger(const QJsonValue& v, const char* what);

} // namespace dravik
