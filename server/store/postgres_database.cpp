/*
 * Runs the store's SQL on PostgreSQL through libpq. PostgresDatabase opens the connections, and
 * after a failed attempt it refuses new ones for a second. A PostgresConnection sends statements
 * with libpq's asynchronous calls and waits for their results under a deadline; those with
 * parameters are prepared first and kept by their SQL text. A failed send or wait marks the
 * connection broken, after which rollback sends nothing, whereas an SQL error that the server
 * reports is thrown as StoreError and leaves the connection usable.
 */
#include "store/schema.h"
#include "store/sql.h"

#include "util/pg_conn.h"

#include <libpq-fe.h>

#include <cstdio>
#include <exception>
#include <map>
#include <mutex>

namespace dravik::server {

namespace {

// The values are positional and must keep the order of SqlDialect's fields. octet_length counts
// bytes where length would count characters: "é" in UTF-8 is 2, not 1.
constexpr SqlDialect kPostgres{
    "BIGINT",
    "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
    "AND CAST(table_name AS TEXT) = $1 AND CAST(column_name AS TEXT) = $2",
    "octet_length(body)",
};

using Result = PgResult;

class PostgresConnection final : public SqlConnection {
public:
    PostgresConnection(const std::string& conninfo, const DatabaseTimeouts& timeouts)
        : timeouts_(timeouts)
    {
        std::string error;
        owned_ = connectPg(conninfo, timeouts, error);
        if (!owned_)
            throw StoreError("cannot connect to PostgreSQL: " + error);
        // A plain alias for the libpq calls; owned_ keeps the connection and closes it.
        conn_ = owned_.get();
    }

    std::vector<SqlRow> query(const std::string& sql, const SqlParams& params) override
    {
        Result r = run(sql, params);
        std::vector<SqlRow> rows;
        const int n = PQntuples(r.get());
        const int cols = PQnfields(r.get());
        rows.reserve(n);
        for (int i = 0; i < n; ++i) {
            SqlRow row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                // PQgetvalue gives an empty string for NULL as well, so NULL has to be asked for
                // separately.
                if (PQgetisnull(r.get(), i, c))
                    row.emplace_back();
                else
                    row.emplace_back(
                        std::string(PQgetvalue(r.get(), i, c), PQgetlength(r.get(), i, c)));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // Single-row mode: libpq hands over one row at a time instead of the whole result.
    void each(const std::string& sql, const SqlParams& params,
        const std::function<bool(const SqlRow&)>& take) override
    {
        // The reference stays good because a std::map does not move its entries.
        const std::string& name = prepared(sql);
        Values v(params);
        // No lengths or formats are passed, so parameters go as text, and the final 0 asks for
        // text results.
        if (!PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(v.values.size()),
                v.values.data(), nullptr, nullptr, 0)) {
            broken_ = true;
            throw StoreError(PQerrorMessage(conn_));
        }
        // This only takes effect between the send and the first result read.
        PQsetSingleRowMode(conn_);
        // One deadline covers the whole walk, including the time that take spends on the rows.
        const auto deadline = std::chrono::steady_clock::now() + timeouts_.statement;
        bool wanted = true;
        std::exception_ptr thrown;
        std::string error;
        // The same row is refilled for each call, so take must copy what it wants to keep.
        SqlRow row;
        // Every result is read, even past the rows wanted, so the connection is ready again;
        // each within the statement's deadline, so a database that stalls mid-page costs a
        // bounded wait and the connection is dropped.
        for (;;) {
            std::string late;
            Result r = nextPgResult(conn_, deadline, late);
            if (!r) {
                // No result and no message is the normal end of the command; a message means the
                // wait failed.
                if (!late.empty()) {
                    broken_ = true;
                    throw StoreError("PostgreSQL: " + late);
                }
                break;
            }
            const ExecStatusType s = PQresultStatus(r.get());
            if (s == PGRES_SINGLE_TUPLE) {
                // The caller has had enough, but the remaining rows are still read off the
                // connection.
                if (!wanted)
                    continue;
                const int cols = PQnfields(r.get());
                row.resize(cols);
                for (int c = 0; c < cols; ++c) {
                    if (PQgetisnull(r.get(), 0, c))
                        row[c].reset();
                    else
                        row[c].emplace(PQgetvalue(r.get(), 0, c), PQgetlength(r.get(), 0, c));
                }
                try {
                    wanted = take(row);
                } catch (...) {
                    // The exception is held back until the results are drained. Leaving the loop
                    // here would leave the command unfinished, and the next one could not be sent.
                    thrown = std::current_exception();
                    wanted = false;
                }
            } else if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK && error.empty()) {
                // Only the first error is kept. A successful walk ends with an empty
                // PGRES_TUPLES_OK result, which is why that status is no error here.
                error = PQresultErrorMessage(r.get());
            }
        }
        // An exception from take comes before an SQL error found while draining.
        if (thrown)
            std::rethrow_exception(thrown);
        if (!error.empty())
            throw StoreError(error);
    }

    std::int64_t execute(const std::string& sql, const SqlParams& params) override
    {
        Result r = run(sql, params);
        // PQcmdTuples gives an empty string for commands such as CREATE TABLE, which std::stoll
        // would refuse; they count as 0.
        const char* n = PQcmdTuples(r.get());
        return n && *n ? std::stoll(n) : 0;
    }

    void begin(bool) override { simple("BEGIN"); }
    void commit() override { simple("COMMIT"); }
    void rollback() override
    {
        // A connection that timed out is dropped, not asked for anything more.
        if (broken_ || PQstatus(conn_) != CONNECTION_OK || !PQsendQuery(conn_, "ROLLBACK"))
            return;
        // Failure is noted in broken_ and not thrown, so a caller that rolls back in a catch block
        // can still rethrow its first error.
        std::string error;
        if (!awaitPgResult(conn_, std::chrono::steady_clock::now() + timeouts_.statement, error))
            broken_ = true;
    }

private:
    void simple(const char* sql)
    {
        const bool sent = PQsendQuery(conn_, sql) == 1;
        Result r = finish(sent);
        check(r.get());
    }

    // The result of the command just sent, within the statement timeout.
    Result finish(bool sent)
    {
        if (!sent) {
            broken_ = true;
            throw StoreError(PQerrorMessage(conn_));
        }
        std::string error;
        Result r
            = awaitPgResult(conn_, std::chrono::steady_clock::now() + timeouts_.statement, error);
        if (!r) {
            // The reply may still be on its way and could be taken for the answer to a later
            // command, so the connection is given up.
            broken_ = true;
            throw StoreError("PostgreSQL: " + error);
        }
        return r;
    }

    // A null result reads as PGRES_FATAL_ERROR in libpq, and then the message comes from the
    // connection. An SQL error does not set broken_.
    void check(PGresult* r)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            throw StoreError(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
    }

    // The parameters as libpq takes them: text, or null.
    struct Values {
        // The integer 42 is kept as "42" in texts, strings are borrowed from params, and a null
        // parameter leaves its pointer null, which libpq sends as NULL. The params must therefore
        // outlive this object. texts gets its full size at once, since growing it could move short
        // strings and leave the pointers in values dangling.
        explicit Values(const SqlParams& params)
            : texts(params.size())
            , values(params.size(), nullptr)
        {
            for (std::size_t i = 0; i < params.size(); ++i) {
                if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                    texts[i] = std::to_string(*n);
                    values[i] = texts[i].c_str();
                } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                    values[i] = s->c_str();
                }
            }
        }
        std::vector<std::string> texts;
        std::vector<const char*> values;
    };

    // Prepares a statement the first time its SQL text is seen and returns its name on this
    // connection.
    const std::string& prepared(const std::string& sql)
    {
        auto it = prepared_.find(sql);
        if (it == prepared_.end()) {
            char name[24];
            // Entries are not removed, so the map's size gives a fresh name: s0, s1, s2. The
            // longest, 20 digits after the s, fits the buffer.
            std::snprintf(name, sizeof name, "s%zu", prepared_.size());
            const bool sent = PQsendPrepare(conn_, name, sql.c_str(), 0, nullptr) == 1;
            Result p = finish(sent);
            check(p.get());
            // Stored only once the server has accepted it, so a failed prepare is tried again next
            // time.
            it = prepared_.emplace(sql, name).first;
        }
        return it->second;
    }

    // Waits for the complete result and throws unless it is a success, so query and execute can
    // read it without checking.
    Result run(const std::string& sql, const SqlParams& params)
    {
        const std::string& name = prepared(sql);
        Values v(params);
        const bool sent
            = PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(v.values.size()),
                  v.values.data(), nullptr, nullptr, 0)
            == 1;
        Result r = finish(sent);
        check(r.get());
        return r;
    }

    DatabaseTimeouts timeouts_;
    PgConn owned_;
    PGconn* conn_ = nullptr;
    // Once set it stays set for the life of the connection.
    bool broken_ = false;
    // SQL text to statement name. It belongs to the connection because the server keeps prepared
    // statements per session.
    std::map<std::string, std::string> prepared_;
};

class PostgresDatabase final : public Database {
public:
    PostgresDatabase(std::string conninfo, const DatabaseTimeouts& timeouts)
        : conninfo_(std::move(conninfo))
        , timeouts_(timeouts)
    {
    }
    std::unique_ptr<SqlConnection> connect() override
    {
        // While the database does not answer, requests fail at once instead of each waiting
        // out the connect timeout; one attempt a second finds it again.
        {
            // The lock covers only the look at retryAt_, so a slow connect does not hold up other
            // callers here.
            std::lock_guard lock(mutex_);
            if (std::chrono::steady_clock::now() < retryAt_)
                throw StoreError("PostgreSQL is not answering");
        }
        try {
            return std::make_unique<PostgresConnection>(conninfo_, timeouts_);
        } catch (const StoreError&) {
            std::lock_guard lock(mutex_);
            // The second counts from the failure, not from the start of the attempt: one that
            // fails at 12.0 s blocks new ones until 13.0 s.
            retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            throw;
        }
    }
    void createSchema(SqlConnection& c) override
    {
        c.begin(true);
        try {
            // Instances starting together must not race on the schema's steps.
            c.query("SELECT pg_advisory_xact_lock(7461)", {});
            // The advisory lock lasts until the transaction ends. A second instance waits for it,
            // then finds the version row the first one committed and has no step to run.
            migrateSchema(c, kPostgres);
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
    }
    bool rowLocks() const override { return true; }
    bool notifies() const override { return true; }
    const char* bodyBytes() const override { return kPostgres.bodyBytes; }

private:
    std::string conninfo_;
    DatabaseTimeouts timeouts_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point retryAt_{};
};

} // namespace

std::unique_ptr<Database> makePostgresDatabase(
    const std::string& conninfo, const DatabaseTimeouts& timeouts)
{
    return std::make_unique<PostgresDatabase>(conninfo, timeouts);
}

} // namespace dravik::server
