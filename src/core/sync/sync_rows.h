#pragma once

#include "core/db/records.h"
#include "core/sync/json_writer.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>

// The JSON row forms of the three synced tables, one form for both directions. Rows are
// written with members in column order and without the local pending flag. Reading checks
// required members and their JSON types (ResponseFormatError otherwise), fills the defaults,
// truncates fractions toward zero, and gives change sets with every column present and the
// pending flag cleared.

namespace dravik {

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
