#pragma once

#include "core/db/sql_value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over the SQLite C API. Values always travel as bound parameters;
// SQL text only ever comes from constants in this module. Not thread-safe: a connection
// and its statements belong to the store's worker thread.

namespace dravik {

class SqlStatement;

// The current row of a stepping statement, read by SQL column name. A name may be given
// with a table prefix ("e.spent_on") when a query aliases joined columns that way.
class SqlRow {
public:
    explicit SqlRow(const SqlStatement& statement, std::string_view prefix = {})
        : statement_(&statement)
        , prefix_(prefix)
    {
    }

    // The same row, with column names looked up behind "prefix.".
    SqlRow withPrefix(std::string_view prefix) const { return SqlRow(*statement_, prefix); }

    bool isNull(std::string_view column) const;
    // NOT NULL readers: a NULL (or a missing column) is a StoreError naming the column.
    std::int64_t int64(std::string_view column) const;
    bool boolean(std::string_view column) const;
    QString text(std::string_view column) const;
    // The same as SQLite holds it, in UTF-8, for keys compared as SQLite compares them.
    std::string utf8(std::string_view column) const;
    // Nullable text: NULL is std::nullopt.
    std::optional<QString> optionalText(std::string_view column) const;

    // Index of the column in the result, or -1.
    int indexOf(std::string_view column) const;

private:
    int require(std::string_view column) const;
    int requireNotNull(std::string_view column) const;

    const SqlStatement* statement_;
    std::string_view prefix_;
};

class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    SqlStatement& bind(int index, const SqlValue& value);
    SqlStatement& bind(int index, const QString& value);
    SqlStatement& bind(int index, std::int64_t value);
    SqlStatement& bind(int index, int value) { return bind(index, std::int64_t(value)); }
    SqlStatement& bind(int index, bool value) { return bind(index, std::int64_t(value ? 1 : 0)); }
    SqlStatement& bind(int index, const std::optional<QString>& value);
    SqlStatement& bindNull(int index);

    // Binds every argument in order, starting at parameter 1.
    template <typename... Args> SqlStatement& bindAll(const Args&... args)
    {
        int i = 0;
        (bind(++i, args), ...);
        return *this;
    }

    // Advances to the next row: true when a row is there, false when done. Errors throw.
    bool step();
    // Runs to completion, ignoring rows.
    void execute();
    // Makes the statement ready to run again with fresh parameters.
    void reset();

    SqlRow row(std::string_view prefix = {}) const { return SqlRow(*this, prefix); }

    // Runs the statement and reads every row with `read`.
    template <typename Read> auto collect(Read read) -> std::vector<decltype(read(row()))>
    {
        std::vector<decltype(read(row()))> out;
        while (step())
            out.push_back(read(row()));
        return out;
    }

    // Runs the statement, reads the first row with `read` if there is one, and resets the
    // statement so that it holds no read lock afterwards.
    template <typename Read> auto first(Read read) -> std::optional<decltype(read(row()))>
    {
        std::optional<decltype(read(row()))> out;
        if (step())
            out.emplace(read(row()));
        reset();
        return out;
    }

    int columnCount() const { return int(names_.size()); }
    // Index of a result column by its name (with "prefix." in front when a prefix is
    // given), or -1.
    int columnIndex(std::string_view name, std::string_view prefix = {}) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    friend class SqlRow;
    [[noreturn]] void fail(int rc, const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<std::string> names_;
    // Records read their columns in result order, so the next lookup starts after the last
    // hit and usually matches at once.
    mutable std::size_t hint_ = 0;
};

// An open database file. Owns the sqlite3 handle and a cache of prepared statements.
class SqlConnection {
public:
    // Opens (creating when missing) the file at `path`; throws StoreError on failure.
    explicit SqlConnection(const QString& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // A new statement of its own.
    SqlStatement prepare(std::string_view sql);
    // A statement kept for reuse across calls with the same text, already reset. Do not
    // hold the reference across another call to cached() with the same text.
    SqlStatement& cached(std::string_view sql);
    // Resets every cached statement, so that none holds a read lock between jobs.
    void resetCached();
    // Runs a statement without parameters or results (DDL, PRAGMA, BEGIN ...).
    void execute(std::string_view sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    // Rows changed by every INSERT, UPDATE and DELETE since the connection opened: equal at
    // two moments when nothing was written in between.
    std::int64_t totalChanges() const;
    // PRAGMA user_version.
    int userVersion();
    void setUserVersion(int version);

    bool inTransaction() const;

    sqlite3* handle() const { return db_; }

    // One object of type T kept beside this connection, on its thread, made from it on first
    // use (for instance a cache of rows kept current through SQLite's update hook). It lives
    // until the handle is closed, so a hook it installs never outlives it.
    template <typename T> T& attached()
    {
        std::shared_ptr<void>& slot = attached_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqlStatement>> cache_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> attached_;
};

// Runs `work` in one BEGIN IMMEDIATE transaction of `db`, outside the store's own
// transactions (at open): committed when it returns, rolled back when it throws, and its error,
// not the rollback's, goes on.
template <typename Work> void inImmediateTransaction(SqlConnection& db, Work&& work)
{
    db.execute("BEGIN IMMEDIATE");
    try {
        work();
        db.execute("COMMIT");
    } catch (...) {
        try {
            db.execute("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

} // namespace dravik
