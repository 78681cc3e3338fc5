/*
 * Runs the store's SQL on an SQLite file. SqliteDatabase opens connections that share its write
 * mutex, so it must outlive them. A connection keeps its prepared statements by SQL text; query
 * collects the rows that each walks through, and execute steps a statement to its end. begin(true)
 * takes the mutex and commit or rollback gives it back, so after a failed commit the caller still
 * has to call rollback.
 */
#include "store/schema.h"
#include "store/sql.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace dravik::server {

namespace {

// LENGTH on text counts characters; the cast to BLOB makes it count bytes, so "é" in UTF-8 is 2.
// The order must match SqlDialect's fields.
constexpr SqlDialect kSqlite{
    "INTEGER",
    "SELECT COUNT(*) FROM pragma_table_info($1) WHERE name = $2",
    "LENGTH(CAST(body AS BLOB))",
};

class SqliteConnection final : public SqlConnection {
public:
    SqliteConnection(const std::string& path, std::mutex& writeLock)
        : writeLock_(writeLock)
    {
        // With NOMUTEX SQLite does not guard the connection itself, so only one thread may use it
        // at a time.
        const int rc = sqlite3_open_v2(path.c_str(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which holds the message and has to be
            // closed. The text is copied first because closing frees it.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + message);
        }
        // Another process (the revoke command) may hold the write lock for a moment.
        sqlite3_busy_timeout(db_, 5000);
        // In WAL mode readers can go on while another connection writes.
        run("PRAGMA journal_mode = WAL");
        run("PRAGMA synchronous = NORMAL");
    }
    ~SqliteConnection() override
    {
        // sqlite3_close refuses to close a connection that still has statements, so they are
        // finalized first.
        for (auto& [sql, st] : statements_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    std::vector<SqlRow> query(const std::string& sql, const SqlParams& params) override
    {
        std::vector<SqlRow> rows;
        // The row is copied because each refills the same one.
        each(sql, params, [&rows](const SqlRow& row) {
            rows.push_back(row);
            return true;
        });
        return rows;
    }

    void each(const std::string& sql, const SqlParams& params,
        const std::function<bool(const SqlRow&)>& take) override
    {
        // take must not run the same SQL on this connection: it would get this very statement back
        // in the middle of the walk.
        sqlite3_stmt* st = prepare(sql, params);
        // The statement is reset however the walk ends, so it can run again.
        struct Reset {
            sqlite3_stmt* st;
            ~Reset() { sqlite3_reset(st); }
        } reset{st};
        SqlRow row;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                fail(st);
            const int n = sqlite3_column_count(st);
            row.resize(n);
            for (int i = 0; i < n; ++i) {
                // The type is asked before the value is read as text, since that reading may
                // convert it.
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    row[i].reset();
                } else {
                    // This call turns integers into text and must come before
                    // sqlite3_column_bytes, which then gives the length of that text.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    row[i].emplace(text, sqlite3_column_bytes(st, i));
                }
            }
            if (!take(row))
                break;
        }
    }

    std::int64_t execute(const std::string& sql, const SqlParams& params) override
    {
        sqlite3_stmt* st = prepare(sql, params);
        int rc;
        // Rows are stepped over and dropped, so a statement that returns some still runs to its
        // end.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) { }
        if (rc != SQLITE_DONE)
            fail(st);
        sqlite3_reset(st);
        return sqlite3_changes64(db_);
    }

    void begin(bool write) override
    {
        if (write) {
            // One writer at a time inside the process; SQLite's own lock guards the file
            // against other processes.
            held_ = std::unique_lock<std::mutex>(writeLock_);
            // IMMEDIATE takes the file's write lock now, waiting up to the busy timeout. A plain
            // BEGIN takes it at the first write, when another process may already have changed
            // what was read.
            run("BEGIN IMMEDIATE");
        } else {
            run("BEGIN");
        }
    }
    void commit() override
    {
        // If COMMIT throws, release is not reached and the mutex stays held until rollback.
        run("COMMIT");
        release();
    }
    void rollback() override
    {
        // SQLite ends a transaction by itself after some errors, and autocommit is then on again.
        // The result of ROLLBACK is not checked, so the mutex is released in either case.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        release();
    }

    void run(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is allocated by SQLite, so it is copied and freed before the throw.
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError(message);
        }
    }

private:
    void release()
    {
        // Read transactions do not hold the mutex, and unlocking a lock that is not owned would
        // throw.
        if (held_.owns_lock())
            held_.unlock();
    }

    // Returns the cached statement for this SQL with params bound, ready to step. It stays owned
    // by statements_, so callers reset it and do not finalize it.
    sqlite3_stmt* prepare(const std::string& sql, const SqlParams& params)
    {
        auto it = statements_.find(sql);
        sqlite3_stmt* st = nullptr;
        if (it == statements_.end()) {
            if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                    SQLITE_PREPARE_PERSISTENT, &st, nullptr)
                != SQLITE_OK)
                throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
            statements_.emplace(sql, st);
        } else {
            st = it->second;
        }
        // A reset keeps the old bindings; without this a parameter not given now would keep the
        // value of the last call.
        sqlite3_clear_bindings(st);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // snprintf, not "$" + to_string: GCC 12 warns falsely (-Wrestrict) on the latter.
            char name[24];
            std::snprintf(name, sizeof name, "$%zu", i + 1);
            // SQLite treats $1 as a name and numbers parameters by first appearance: in "VALUES
            // ($2, $1)" the index of $2 is 1. Binding by position would swap the values.
            const int index = sqlite3_bind_parameter_index(st, name);
            // The statement does not mention this parameter, so its value is skipped.
            if (index == 0)
                continue;
            const SqlParam& p = params[i];
            int rc = SQLITE_OK;
            if (std::holds_alternative<std::nullptr_t>(p))
                rc = sqlite3_bind_null(st, index);
            else if (const auto* n = std::get_if<std::int64_t>(&p))
                rc = sqlite3_bind_int64(st, index, *n);
            else {
                const std::string& s = std::get<std::string>(p);
                // SQLITE_TRANSIENT makes SQLite copy the text, so params need not outlive the
                // binding.
                rc = sqlite3_bind_text(
                    st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                throw StoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
        }
        return st;
    }

    [[noreturn]] void fail(sqlite3_stmt* st)
    {
        // Copied first, because the reset may replace the connection's message.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(st);
        throw StoreError(message);
    }

    sqlite3* db_ = nullptr;
    std::mutex& writeLock_;
    // Owns the mutex only during a write transaction. A connection destroyed in the middle of one
    // closes its database first, then lets go of the mutex.
    std::unique_lock<std::mutex> held_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path)
        : path_(std::move(path))
    {
    }
    std::unique_ptr<SqlConnection> connect() override
    {
        return std::make_unique<SqliteConnection>(path_, writeLock_);
    }
    void createSchema(SqlConnection& c) override
    {
        // The write lock is held from the start, so no other process can change the version
        // between migrateSchema's read and the commit.
        c.begin(true);
        try {
            migrateSchema(c, kSqlite);
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
    }
    bool rowLocks() const override { return false; }
    bool notifies() const override { return false; }
    const char* bodyBytes() const override { return kSqlite.bodyBytes; }

private:
    std::string path_;
    // Shared by reference with the connections made here; it serializes writers within this
    // process.
    std::mutex writeLock_;
};

} // namespace

std::unique_ptr<Database> makeSqliteDatabase(const std::string& path)
{
    return std::make_unique<SqliteDatabase>(path);
}

} // namespace dravik::server
