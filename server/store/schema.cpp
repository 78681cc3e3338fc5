/*
 * Creates the database's tables and brings older databases up to date. migrateSchema reads the
 * version row, refuses a version it cannot handle, runs the steps from there to kSchemaVersion and
 * then records the new version. The statements are written once for both backends; inDialect and
 * the SqlDialect fields fill in what differs. Nothing here begins or commits, so the caller must
 * hold a write transaction and roll it back on an exception, or a half-made upgrade would stay.
 */
#include "store/schema.h"

#include "store/sql.h"

#include <string>
#include <vector>

namespace dravik::server {

namespace {

// `$BIGINT` stands for the dialect's 64-bit integer type.
constexpr const char* kTables[] = {
    R"(CREATE TABLE IF NOT EXISTS accounts (
        id TEXT NOT NULL PRIMARY KEY,
        email TEXT NOT NULL UNIQUE,
        seq $BIGINT NOT NULL DEFAULT 0,
        created_ms $BIGINT NOT NULL,
        row_count $BIGINT NOT NULL DEFAULT 0,
        byte_count $BIGINT NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS sync_rows (
        account_id TEXT NOT NULL,
        tbl INTEGER NOT NULL,
        id TEXT NOT NULL,
        seq $BIGINT NOT NULL,
        updated_at_ms $BIGINT NOT NULL,
        body TEXT NOT NULL,
        PRIMARY KEY (account_id, tbl, id)))",
    R"(CREATE INDEX IF NOT EXISTS sync_rows_by_seq ON sync_rows (account_id, seq))",
    R"(CREATE TABLE IF NOT EXISTS tokens (
        hash TEXT NOT NULL PRIMARY KEY,
        account_id TEXT NOT NULL,
        device_name TEXT NOT NULL,
        created_ms $BIGINT NOT NULL,
        revoked INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens (account_id))",
    R"(CREATE TABLE IF NOT EXISTS codes (
        email TEXT NOT NULL PRIMARY KEY,
        hmac TEXT NOT NULL,
        expires_ms $BIGINT NOT NULL,
        tries INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS code_sends (email TEXT NOT NULL, sent_ms $BIGINT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS code_sends_by_email ON code_sends (email, sent_ms))",
    R"(CREATE TABLE IF NOT EXISTS auth_counters (
        name TEXT NOT NULL PRIMARY KEY,
        hits $BIGINT NOT NULL,
        expires_ms $BIGINT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS auth_counters_by_expiry ON auth_counters (expires_ms))",
};

// With SQLite's dialect "seq $BIGINT NOT NULL" becomes "seq INTEGER NOT NULL". The search goes on
// from the replaced spot, so the loop ends only if the replacement does not itself contain the
// mark.
std::string inDialect(std::string sql, const SqlDialect& d)
{
    const std::string mark = "$BIGINT";
    for (auto at = sql.find(mark); at != std::string::npos; at = sql.find(mark, at))
        sql.replace(at, mark.size(), d.bigint);
    return sql;
}

// Version 1: the tables as the first versioned server made them. A database from before the
// version row holds some of them already, perhaps without the usage counters of its
// accounts, which are then added and filled once from what it holds.
void toVersion1(SqlConnection& c, const SqlDialect& d)
{
    // IF NOT EXISTS leaves a table that is already there untouched, even when it lacks columns,
    // hence the separate look at accounts below.
    for (const char* sql : kTables)
        c.execute(inDialect(sql, d), {});
    const auto counters
        = c.query(d.columnCount, {std::string("accounts"), std::string("row_count")});
    // A fresh database has just got the column from kTables, so the count is 1 and nothing is left
    // to do. row_count stands for both counters.
    if (toInt(counters.at(0).at(0)) != 0)
        return;
    // Existing accounts need a value at once for a NOT NULL column; the default gives 0 until the
    // UPDATE below.
    c.execute(
        inDialect("ALTER TABLE accounts ADD COLUMN row_count $BIGINT NOT NULL DEFAULT 0", d), {});
    c.execute(
        inDialect("ALTER TABLE accounts ADD COLUMN byte_count $BIGINT NOT NULL DEFAULT 0", d), {});
    // An account with bodies of 3 and 5 bytes gets row_count 2 and byte_count 8. SUM over no rows
    // is NULL, which the column would refuse, so COALESCE makes it 0.
    c.execute(
        std::string("UPDATE accounts SET "
                    "row_count = (SELECT COUNT(*) FROM sync_rows WHERE account_id = accounts.id), "
                    "byte_count = (SELECT COALESCE(SUM(")
            + d.bodyBytes + "), 0) FROM sync_rows WHERE account_id = accounts.id)",
        {});
}

using Step = void (*)(SqlConnection&, const SqlDialect&);
// Step i takes a database from version i to version i + 1.
constexpr Step kSteps[] = {toVersion1};
// Raising kSchemaVersion without adding a step stops the build here; otherwise the loop in
// migrateSchema would read past the array.
static_assert(std::size(kSteps) == kSchemaVersion);

} // namespace

// The schema_version table must exist already; migrateSchema creates it just before calling this.
std::int64_t schemaVersion(SqlConnection& c)
{
    const auto rows = c.query("SELECT version FROM schema_version", {});
    if (rows.empty())
        return 0;
    if (rows.size() != 1)
        throw StoreError("the database holds more than one schema version row");
    return toInt(rows[0].at(0));
}

void migrateSchema(SqlConnection& c, const SqlDialect& dialect)
{
    c.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {});
    const std::int64_t from = schemaVersion(c);
    if (from > kSchemaVersion)
        throw StoreError("the database has schema version " + std::to_string(from)
            + ", newer than this server's " + std::to_string(kSchemaVersion));
    // A negative version would index kSteps before its start.
    if (from < 0)
        throw StoreError("the database has a malformed schema version");
    // From version 0 this runs kSteps[0] alone; from version 1 it runs nothing.
    for (std::int64_t v = from; v < kSchemaVersion; ++v)
        kSteps[v](c, dialect);
    if (from == kSchemaVersion)
        return;
    // Without a row an UPDATE would change nothing, so the first version is inserted.
    if (from == 0)
        c.execute("INSERT INTO schema_version (version) VALUES ($1)", {kSchemaVersion});
    else
        c.execute("UPDATE schema_version SET version = $1", {kSchemaVersion});
}

} // namespace dravik::server
