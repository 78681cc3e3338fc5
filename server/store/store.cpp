/*
 * Each Store operation runs inside transact: it borrows a pooled connection, begins a transaction,
 * runs the callback, commits and gives the connection back, or rolls back and drops the connection
 * when something throws. The mutex guards only the pool's bookkeeping, the idle list and the count
 * of open connections, so callers run their SQL in parallel. Pushes of one account are ordered by
 * its locked row where the backend has row locks, and each stored row takes the next number of
 * that account's sequence. Clients pull by that number. Sign-in codes, their try counters and the
 * general counters are kept in the database too, so processes sharing it see the same limits.
 */
#include "store/store.h"

#include "util/crypto.h"

#include <algorithm>
#include <set>

namespace dravik::server {

// A limit of 0 becomes 1, since otherwise the acquire() below would wait forever. A failure to
// connect or to create the schema leaves the constructor as an exception, so no Store exists
// without its schema.
Store::Store(std::unique_ptr<Database> db, std::string instanceId, std::size_t maxConnections)
    : db_(std::move(db))
    , instanceId_(std::move(instanceId))
    , maxConnections_(maxConnections < 1 ? 1 : maxConnections)
{
    std::unique_ptr<SqlConnection> c = acquire();
    db_->createSchema(*c);
    release(std::move(c));
}

// Members are destroyed in reverse order of declaration, so the idle connections go before the
// database object.
Store::~Store() = default;

// Blocks without a timeout until a connection is idle or a new one may be opened. The caller owes
// one release() for each connection it gets, with null if it threw the connection away.
std::unique_ptr<SqlConnection> Store::acquire()
{
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        std::unique_ptr<SqlConnection> c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }
    // The slot is claimed under the lock, but connecting happens outside it, so a slow connect
    // does not hold up threads that return or reuse connections.
    ++open_;
    lock.unlock();
    try {
        return db_->connect();
    } catch (...) {
        // The claimed slot goes back, or each failed connect would shrink the pool for good; one
        // waiter is woken to try in its place.
        lock.lock();
        --open_;
        available_.notify_one();
        throw;
    }
}

// Null means the connection was dropped: its slot is freed and the woken waiter may open a new
// one.
void Store::release(std::unique_ptr<SqlConnection> c)
{
    std::lock_guard lock(mutex_);
    if (c)
        idle_.push_back(std::move(c));
    else
        --open_;
    available_.notify_one();
}

// A callback that returns, even with a refusal, is committed; only an exception undoes its writes.
// Callbacks must not call other Store methods, which would wait for a second connection while
// holding this one and could block forever with a pool of one.
template <typename F> auto Store::transact(bool write, F&& f)
{
    std::unique_ptr<SqlConnection> c = acquire();
    try {
        c->begin(write);
        if constexpr (std::is_void_v<decltype(f(*c))>) {
            f(*c);
            c->commit();
            release(std::move(c));
        } else {
            // The result is held as a value until the commit succeeds, so a failed commit reaches
            // the caller as an exception and not as a result.
            auto result = f(*c);
            c->commit();
            release(std::move(c));
            return result;
        }
    } catch (...) {
        // A connection that failed mid-way is not trusted again.
        try {
            c->rollback();
        } catch (...) {
        }
        // The connection is closed before its slot is freed, which keeps the number open within
        // the limit.
        c.reset();
        release(nullptr);
        throw;
    }
}

// A missing token, a revoked one and a null account id all give the same empty answer.
std::optional<std::string> Store::accountForToken(const std::string& tokenHash)
{
    return transact(false, [&](SqlConnection& c) -> std::optional<std::string> {
        const auto rows
            = c.query("SELECT account_id FROM tokens WHERE hash = $1 AND revoked = 0", {tokenHash});
        if (rows.empty() || !rows[0][0])
            return std::nullopt;
        return rows[0][0];
    });
}

SyncOutcome Store::sync(
    const std::string& accountId, const SyncRequest& request, const SyncPolicy& policy)
{
    // A request without valid rows only reads, so it takes no row lock and does not wait for the
    // account's pushes.
    const bool write = !request.rows.empty();
    return transact(write, [&](SqlConnection& c) {
        SyncOutcome out;
        // The account's row, locked while pushing: it orders the pushes of one account across
        // instances, and with it the sequence and the usage counters.
        const std::string lockSql = db_->rowLocks() && write
            ? "SELECT seq, row_count, byte_count FROM accounts WHERE id = $1 FOR UPDATE"
            : "SELECT seq, row_count, byte_count FROM accounts WHERE id = $1";
        const auto account = c.query(lockSql, {accountId});
        if (account.empty())
            throw StoreError("the account of a valid token is missing");
        std::int64_t seq = toInt(account[0][0]);
        std::int64_t rowCount = toInt(account[0][1]);
        std::int64_t byteCount = toInt(account[0][2]);
        // The cursor is checked against this number, not the one the push reaches. With 10 here, a
        // cursor of 12 and three rows stored, the sequence ends at 13; checked against 13 the
        // cursor would pass and hide rows up to 12.
        const std::int64_t before = seq;

        const std::string storedSql = std::string("SELECT updated_at_ms, ") + db_->bodyBytes()
            + " FROM sync_rows WHERE account_id = $1 AND tbl = $2 AND id = $3";
        std::vector<const PushedRow*> lost;
        for (const PushedRow& row : request.rows) {
            const std::int64_t table = static_cast<std::int64_t>(row.table);
            // Read afresh for each row, so a second push of the same id in one request is compared
            // with the first.
            const auto stored = c.query(storedSql, {accountId, table, row.id});
            // A tie goes to the pushed row: against a stored stamp of 1000, a push at 1000
            // replaces it and one at 999 loses.
            if (!stored.empty() && toInt(stored[0][0]) > row.updatedAtMs) {
                lost.push_back(&row);
                continue;
            }
            const std::int64_t addRows = stored.empty() ? 1 : 0;
            // Only the difference counts: a body of 300 bytes replacing one of 500 adds -200.
            const std::int64_t addBytes = static_cast<std::int64_t>(row.body.size())
                - (stored.empty() ? 0 : toInt(stored[0][1]));
            // Only growth is refused. An account at 100 of 100 rows cannot add a row but can still
            // change one, and an account over its byte limit can still shrink its rows.
            const bool overRows = policy.maxAccountRows > 0 && addRows > 0
                && rowCount + addRows > policy.maxAccountRows;
            const bool overBytes = policy.maxAccountBytes > 0 && addBytes > 0
                && byteCount + addBytes > policy.maxAccountBytes;
            if (overRows || overBytes) {
                out.rejected.push_back({row.table, row.index, row.id, kOverQuota});
                continue;
            }
            // An update moves the row to a new sequence number, so every client behind that number
            // receives it again and the old number stays as a gap.
            c.execute("INSERT INTO sync_rows (account_id, tbl, id, seq, updated_at_ms, body) "
                      "VALUES ($1, $2, $3, $4, $5, $6) "
                      "ON CONFLICT (account_id, tbl, id) DO UPDATE SET seq = excluded.seq, "
                      "updated_at_ms = excluded.updated_at_ms, body = excluded.body",
                {accountId, table, row.id, seq + 1, row.updatedAtMs, row.body});
            ++seq;
            rowCount += addRows;
            byteCount += addBytes;
        }
        if (seq != before) {
            c.execute("UPDATE accounts SET seq = $2, row_count = $3, byte_count = $4 WHERE id = $1",
                {accountId, seq, rowCount, byteCount});
            out.changed = true;
            // PostgreSQL delivers a notification at commit, so listeners hear of the change only
            // once its rows can be read, and hear nothing if the transaction rolls back.
            if (db_->notifies())
                c.query("SELECT pg_notify($1, $2)",
                    {std::string(kChangeChannel), instanceId_ + ":" + accountId});
        }

        // A cursor from beyond this account's sequence (a restored database, another
        // server) would hide every row up to it: such a client gets everything again.
        const std::int64_t cursor = request.cursor > before ? 0 : request.cursor;
        // With a page of 0 rows the first row would already count as one too many, and the client
        // would ask again from the same cursor without end.
        const std::size_t pageRows = std::max<std::size_t>(policy.pageRows, 1);
        auto append = [&out](Table table, const std::string& body) {
            std::string& list = out.rows[static_cast<int>(table)];
            if (!list.empty())
                list.push_back(',');
            list += body;
            ++out.rowCount;
        };
        // One page, read row by row; the row after it only says that more remain.
        std::size_t pageBytes = 0;
        std::int64_t last = cursor;
        // The upper bound keeps the page within the sequence read at the start, even if another
        // push commits meanwhile. Rows stored by this request lie after the cursor, so they come
        // back to their sender as well.
        c.each("SELECT tbl, seq, body FROM sync_rows WHERE account_id = $1 AND seq > $2 "
               "AND seq <= $3 ORDER BY seq LIMIT $4",
            {accountId, cursor, seq, static_cast<std::int64_t>(pageRows) + 1},
            [&](const SqlRow& r) {
                const std::size_t size = r[2]->size();
                // The first row is taken whatever its size, so a row larger than the byte limit
                // still moves the cursor on. A later row that does not fit waits for the next
                // page.
                if (out.rowCount == pageRows
                    || (out.rowCount > 0 && pageBytes + size > policy.pageBytes)) {
                    out.more = true;
                    return false;
                }
                append(static_cast<Table>(toInt(r[0])), *r[2]);
                pageBytes += size;
                last = toInt(r[1]);
                return true;
            });
        // With nothing left the cursor jumps to the sequence itself, past any gaps; otherwise it
        // stops at the last row sent, and the next pull starts right after it.
        out.cursor = out.more ? last : seq;

        // A pushed row that lost stays pending on its device until the winner comes back.
        // A winner after the cursor comes in its page; one before it is added here.
        std::set<std::pair<int, std::string>> added;
        for (const PushedRow* row : lost) {
            if (!added.emplace(static_cast<int>(row->table), row->id).second)
                continue;
            // Read after the whole push, since a later row of the same request may have replaced
            // the one that won. These winners come on top of the page limits.
            const auto winner = c.query(
                "SELECT seq, body FROM sync_rows WHERE account_id = $1 AND tbl = $2 AND id = $3",
                {accountId, static_cast<std::int64_t>(row->table), row->id});
            if (!winner.empty() && toInt(winner[0][0]) <= cursor)
                append(row->table, *winner[0][1]);
        }
        return out;
    });
}

CodeIssue Store::issueCode(const std::string& email, const std::string& codeHmac,
    std::int64_t nowMs, const CodePolicy& policy)
{
    return transact(true, [&](SqlConnection& c) {
        // There may be no row to lock for a new address, so a lock on its hash makes requests for
        // one address take turns until the transaction ends. Two addresses with the same hash
        // merely wait for each other.
        if (db_->rowLocks())
            c.query("SELECT pg_advisory_xact_lock(hashtext($1))", {email});
        // What remains are the sends of the last hour, so the plain count below is the hourly
        // count.
        c.execute("DELETE FROM code_sends WHERE email = $1 AND sent_ms <= $2",
            {email, nowMs - 3'600'000});
        const auto sends
            = c.query("SELECT COUNT(*), MAX(sent_ms) FROM code_sends WHERE email = $1", {email});
        const std::int64_t count = toInt(sends[0][0]);
        // Strangers' guesses that spent the code must not keep its owner waiting.
        const auto current = c.query("SELECT tries FROM codes WHERE email = $1", {email});
        const bool spent = !current.empty() && toInt(current[0][0]) >= policy.maxTries;
        // The newest send is null when there was none. With an interval of 60000, a send at 0
        // blocks a request at 59999 but not one at 60000. A spent code skips only this wait, not
        // the hourly cap.
        if (!spent && sends[0][1] && toInt(sends[0][1]) > nowMs - policy.minIntervalMs)
            return CodeIssue::tooSoon;
        if (count >= policy.perHour)
            return CodeIssue::tooMany;
        c.execute("INSERT INTO code_sends (email, sent_ms) VALUES ($1, $2)", {email, nowMs});
        // Counters of codes that are gone go with each new code.
        c.execute("DELETE FROM auth_counters WHERE expires_ms <= $1", {nowMs});
        // One code per address: a new one overwrites the old and starts with no tries used.
        c.execute("INSERT INTO codes (email, hmac, expires_ms, tries) VALUES ($1, $2, $3, 0) "
                  "ON CONFLICT (email) DO UPDATE SET hmac = excluded.hmac, "
                  "expires_ms = excluded.expires_ms, tries = 0",
            {email, codeHmac, nowMs + policy.lifetimeMs});
        return CodeIssue::issued;
    });
}

namespace {

// Counts in fixed windows: $1 is the name, $2 the end of a new window, $3 the present. Hits do not
// extend a window: with a length of 1000, hits at 0 and 400 give 1 and 2, and a hit at 1000 gives
// 1 with a new end of 2000. Both CASEs see the row as it was before the update.
constexpr const char* kCountSql
    = "INSERT INTO auth_counters (name, hits, expires_ms) VALUES ($1, 1, $2) "
      "ON CONFLICT (name) DO UPDATE SET "
      "hits = CASE WHEN auth_counters.expires_ms <= $3 THEN 1 ELSE auth_counters.hits + 1 END, "
      "expires_ms = CASE WHEN auth_counters.expires_ms <= $3 THEN $2 "
      "ELSE auth_counters.expires_ms END "
      "RETURNING hits";

} // namespace

std::optional<SignIn> Store::signIn(const std::string& email, const std::string& candidateHmac,
    const std::string& tokenHash, const std::string& deviceName, const std::string& client,
    std::int64_t nowMs, const CodePolicy& policy)
{
    return transact(true, [&](SqlConnection& c) -> std::optional<SignIn> {
        // The row lock makes tries at one code take turns, so two requests cannot both use it or
        // pass the limits on the same count.
        const std::string select = db_->rowLocks()
            ? "SELECT hmac, expires_ms, tries FROM codes WHERE email = $1 FOR UPDATE"
            : "SELECT hmac, expires_ms, tries FROM codes WHERE email = $1";
        const auto code = c.query(select, {email});
        // An unknown address compares against a stand-in, so that it takes the same time.
        const std::string stored
            = code.empty() ? std::string(candidateHmac.size(), '0') : *code[0][0];
        const std::int64_t expires = code.empty() ? nowMs + policy.lifetimeMs : toInt(code[0][1]);
        // This client's tries at this very code: the key names the code, so a new code starts
        // every client afresh, and the counter goes with the code's lifetime.
        const std::string key = "code-try\n" + stored + "\n" + client;
        // A counter past its end reads as zero, just as kCountSql would restart it.
        const auto mine = c.query(
            "SELECT hits FROM auth_counters WHERE name = $1 AND expires_ms > $2", {key, nowMs});
        const std::int64_t clientTries = mine.empty() ? 0 : toInt(mine[0][0]);
        const bool clientMayTry = clientTries < policy.maxTriesPerClient;
        const bool live = !code.empty() && expires > nowMs && toInt(code[0][2]) < policy.maxTries
            && clientMayTry;
        const bool match = equalConstantTime(stored, candidateHmac);
        if (!live || !match) {
            // The same statements whether or not a code exists, so that a wrong address and a
            // wrong code cost the same. A client past its own tries no longer counts against
            // the code: its guesses cannot spend the owner's code.
            c.execute("UPDATE codes SET tries = tries + $2 WHERE email = $1",
                {email, static_cast<std::int64_t>(clientMayTry ? 1 : 0)});
            // For a code already expired its own end would lie in the past, so the counter gets an
            // end just after the present.
            c.query(kCountSql, {key, std::max(expires, nowMs + 1), nowMs});
            // Returning rather than throwing commits the try; an exception would roll the counts
            // back.
            return std::nullopt;
        }
        // A code works once. If a later statement fails, the rollback brings it back along with
        // undoing the account and token.
        c.execute("DELETE FROM codes WHERE email = $1", {email});

        SignIn out;
        const std::string newId = randomUuid();
        // One affected row means the account is new. For a known address the insert does nothing
        // and the fresh id is discarded, hence the id is read back below.
        out.created = c.execute("INSERT INTO accounts (id, email, seq, created_ms) "
                                "VALUES ($1, $2, 0, $3) ON CONFLICT (email) DO NOTHING",
                          {newId, email, nowMs})
            == 1;
        out.accountId = *c.query("SELECT id FROM accounts WHERE email = $1", {email})[0][0];
        c.execute("INSERT INTO tokens (hash, account_id, device_name, created_ms, revoked) "
                  "VALUES ($1, $2, $3, $4, 0)",
            {tokenHash, out.accountId, deviceName, nowMs});
        return out;
    });
}

// The result includes this call. The counters share a table with those of signIn, so a key must
// not start with that method's "code-try" prefix.
std::int64_t Store::count(
    const std::string& key, std::int64_t nowMs, std::int64_t windowMs, bool sweep)
{
    return transact(true, [&](SqlConnection& c) {
        if (sweep)
            c.execute("DELETE FROM auth_counters WHERE expires_ms <= $1", {nowMs});
        return toInt(c.query(kCountSql, {key, nowMs + windowMs, nowMs})[0][0]);
    });
}

// Returns how many tokens this call revoked, so a repeat gives 0. The rows stay and
// accountForToken passes over them.
std::int64_t Store::revokeAccount(const std::string& idOrEmail)
{
    return transact(true, [&](SqlConnection& c) {
        return c.execute("UPDATE tokens SET revoked = 1 WHERE revoked = 0 AND account_id IN "
                         "(SELECT id FROM accounts WHERE id = $1 OR email = $1)",
            {idOrEmail});
    });
}

std::int64_t Store::revokeToken(const std::string& tokenHash)
{
    return transact(true, [&](SqlConnection& c) {
        return c.execute(
            "UPDATE tokens SET revoked = 1 WHERE revoked = 0 AND hash = $1", {tokenHash});
    });
}

// Goes through the pool like any other call, so it waits while all connections are busy and throws
// when the query fails.
void Store::ping()
{
    transact(false, [](SqlConnection& c) { c.query("SELECT 1", {}); });
}

} // namespace dravik::server
