#pragma once

namespace dravik {

class SqlConnection;

// The version this build writes into PRAGMA user_version.
inline constexpr int kSchemaVersion = 3;

// Creates the tables of a new file or upgrades an older one, then sets the version. A file
// newer than this build is left as it is.
void migrateSchema(SqlConnection& db);

} // namespace dravik
