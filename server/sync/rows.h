#pragma once

#include <dravik/protocol/limits.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::server {

// The three synced tables, in the order the wire form lists them (protocol::kSyncedTables).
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
    std::size_t index; // its place in its table's array
    std::string id;
    std::int64_t updatedAtMs;
    std::string body;
};

// A pushed row the server refused alone; it is never stored. `id` is the id as sent (cut
// short when long), or none when the row had no id text.
struct RejectedRow {
    Table table;
    std::size_t index;
    std::optional<std::string> id;
    std::string error;
};

// A refused row's id is cut to this many bytes: longer than any valid id, so a cut id never
// names another row.
inline constexpr std::size_t kMaxRejectedIdBytes = 2 * protocol::kMaxIdChars;

struct SyncRequest {
    std::int64_t cursor = 0;
    std::vector<PushedRow> rows;
    std::vector<RejectedRow> rejected;
};

struct RowLimits {
    std::size_t maxRows = protocol::kDefaultMaxPushRows;
};

// Parses and checks a POST /v1/sync body. A body of the wrong shape throws BadRequest; each
// row is checked on its own, and a bad one goes to `rejected` with its reason.
SyncRequest parseSyncRequest(std::string_view body, const RowLimits& limits);

// Whether `text` is a day key "yyyy-MM-dd" naming a real calendar day.
bool isDayKey(std::string_view text);
// Whether `text` is a row id: 1 to kMaxIdChars characters of [A-Za-z0-9_-].
bool isRowId(std::string_view text);
// `text` cut to at most `maxBytes` bytes without splitting a UTF-8 character.
std::string cutUtf8(std::string_view text, std::size_t maxBytes);

} // namespace dravik::server
