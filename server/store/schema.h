#pragma once

#include <cstdint>

namespace dravik::server {

class SqlConnection;

// What the schema's statements need of a backend.
struct SqlDialect {
    // The type of a 64-bit integer column.
    const char* bigint;
    // A query giving the number of columns named $2 in the table $1.
    const char* columnCount;
    // The SQL expression for the size of a stored row's body in bytes.
    const char* bodyBytes;
};

// The schema this server writes. A database whose schema_version row says more was made by a
// newer server and is refused.
inline constexpr std::int64_t kSchemaVersion = 1;

// Brings the database up to kSchemaVersion, one step at a time, inside the caller's write
// transaction. A database from before the version row is taken as older than version 1; step 1
// makes whatever it lacks and keeps what it holds.
void migrateSchema(SqlConnection& c, const SqlDialect& dialect);

// The version the database's row holds; 0 when it has none.
std::int64_t schemaVersion(SqlConnection& c);

} // namespace dravik::server
