#pragma once

#include "util/pg_conn.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace dravik::server {

// A fault of the database (unreachable, busy, broken connection): the request may succeed
// later, so it is answered with 503.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlParam>;
// Every column comes back as text (SQL NULL as nullopt); integers in decimal.
using SqlRow = std::vector<std::optional<std::string>>;

// One connection of either backend. Statements use $1, $2 ... placeholders, which both
// SQLite and PostgreSQL read; values are always bound, never spliced into the text.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual std::vector<SqlRow> query(const std::string& sql, const SqlParams& params) = 0;
    // Hands the rows to `row` one at a time as the database yields them, without keeping
    // them, until it returns false.
    virtual void each(const std::string& sql, const SqlParams& params,
        const std::function<bool(const SqlRow&)>& row)
        = 0;
    // Returns the number of rows changed.
    virtual std::int64_t execute(const std::string& sql, const SqlParams& params) = 0;
    // A write transaction takes the database's write lock at once, so that what it reads
    // cannot change before it commits.
    virtual void begin(bool write) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

// Which backend: its connections and the few places where the two dialects differ.
class Database {
public:
    virtual ~Database() = default;
    virtual std::unique_ptr<SqlConnection> connect() = 0;
    // Brings the schema up to date (migrateSchema), in one write transaction that instances
    // starting together do not run at once.
    virtual void createSchema(SqlConnection& c) = 0;
    // PostgreSQL locks rows it reads with FOR UPDATE; SQLite's write transaction already
    // holds the whole file.
    virtual bool rowLocks() const = 0;
    // Whether commits are announced to other instances (PostgreSQL NOTIFY).
    virtual bool notifies() const = 0;
    // The SQL expression for the size of a stored row's body in bytes.
    virtual const char* bodyBytes() const = 0;
};

std::int64_t toInt(const std::optional<std::string>& v);

// Opens the backend named by a connection setting: "postgresql://..." or "postgres://..."
// (a libpq URI) or "postgres:" followed by a libpq key=value string selects PostgreSQL;
// anything else is the path of an SQLite file.
std::unique_ptr<Database> openDatabase(
    const std::string& setting, const DatabaseTimeouts& timeouts = {});
bool isPostgresSetting(const std::string& setting);
// The libpq connection string of a PostgreSQL setting.
std::string postgresConninfo(const std::string& setting);

std::unique_ptr<Database> makeSqliteDatabase(const std::string& path);
std::unique_ptr<Database> makePostgresDatabase(
    const std::string& conninfo, const DatabaseTimeouts& timeouts);

} // namespace dravik::server
