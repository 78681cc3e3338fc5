#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::server {

// The three synced tables, in the order the wire form lists them.
enum class Table : int { tags = 0, expenses = 1, wishlist = 2 };
inline constexpr Table kTables[] = {Table::tags, Table::expenses, Table::wishlist};
const char* tableName(Table t);

// A request the server refuses as a whole; the text goes out as {"error": text}.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One pushed row, checked: `body` is its wire form with every member present, in order.
struct PushedRow {
    Table table;
    std::string id;
    std::int64_t updatedAtMs;
    std::string body;
};

struct SyncRequest {
    std::int64_t cursor = 0;
    std::vector<PushedRow> rows;
};

struct RowLimits {
    std::size_t maxRows = 5000;
};

// Parses and checks a POST /v1/sync body; throws BadRequest naming the first fault.
SyncRequest parseSyncRequest(std::string_view body, const RowLimits& limits);

// Whether `text` is a day key "yyyy-MM-dd" naming a real calendar day.
bool isDayKey(std::string_view text);
// Whether `text` is a UUID in its usual text form (either case).
bool isUuid(std::string_view text);

} // namespace dravik::server
