#pragma once

#include "store/sql.h"
#include "sync/rows.h"

#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dravik::server {

// The channel on which instances sharing one PostgreSQL announce commits.
inline constexpr const char* kChangeChannel = "dravik_changes";

// How much one pull answers and how much one account may keep (0: no limit).
struct SyncPolicy {
    std::size_t pageRows = protocol::kPullPageRows;
    std::size_t pageBytes = protocol::kPullPageBytes;
    std::int64_t maxAccountRows = 0;
    std::int64_t maxAccountBytes = 0;
};

inline constexpr const char* kOverQuota = "the account is over its storage quota";

struct SyncOutcome {
    // Each table's rows of the answer, their wire forms joined by commas.
    std::string rows[std::size(kTables)];
    std::size_t rowCount = 0;
    std::int64_t cursor = 0;
    // Rows after `cursor` remain: the client asks again.
    bool more = false;
    // Pushed rows refused for the account's quota.
    std::vector<RejectedRow> rejected;
    // Whether a pushed row was stored (other streams of the account need to know).
    bool changed = false;
};

enum class CodeIssue { issued, tooSoon, tooMany };

struct CodePolicy {
    std::int64_t lifetimeMs = 10 * 60 * 1000;
    std::int64_t minIntervalMs = 60 * 1000;
    int perHour = 10;
    // Wrong tries of one code from one client (an IPv4 address, an IPv6 /64), and from all.
    int maxTriesPerClient = 5;
    int maxTries = 20;
};

struct SignIn {
    std::string accountId;
    bool created = false;
};

// Everything the server keeps, over either backend. Every method is blocking and safe to
// call from several threads at once (each call takes a connection from the pool); the
// HTTP side calls them from its worker pool, never from an I/O thread.
class Store {
public:
    // `instanceId` tags this process's change announcements, so that it can skip its own.
    Store(std::unique_ptr<Database> db, std::string instanceId, std::size_t maxConnections);
    ~Store();

    std::optional<std::string> accountForToken(const std::string& tokenHash);
    // Stores each pushed row that is new or not older than the stored one and fits the
    // account's quota, then reads one page of the rows changed after the cursor, in cursor
    // order, plus the stored winner of every pushed id that lost and lies before the cursor;
    // all in one transaction.
    SyncOutcome sync(
        const std::string& accountId, const SyncRequest& request, const SyncPolicy& policy);

    // A code spent by wrong tries may be replaced at once; otherwise one a minute at most.
    CodeIssue issueCode(const std::string& email, const std::string& codeHmac, std::int64_t nowMs,
        const CodePolicy& policy);
    // Spends one try of the address's code for `client`; a client that used its tries is
    // refused, others are not. On a match the code is gone, the account exists (made when
    // new) and the token is stored.
    std::optional<SignIn> signIn(const std::string& email, const std::string& candidateHmac,
        const std::string& tokenHash, const std::string& deviceName, const std::string& client,
        std::int64_t nowMs, const CodePolicy& policy);
    // Adds one to the counter `key` in its window of `windowMs` (a new window when the last
    // one ended) and returns the count; shared by every instance on the same database.
    // `sweep` also removes every counter whose window ended.
    std::int64_t count(
        const std::string& key, std::int64_t nowMs, std::int64_t windowMs, bool sweep);

    // Revokes every token of the account named by its id or its e-mail address.
    std::int64_t revokeAccount(const std::string& idOrEmail);
    std::int64_t revokeToken(const std::string& tokenHash);

    void ping();
    const std::string& instanceId() const { return instanceId_; }

private:
    class Lease;
    std::unique_ptr<SqlConnection> acquire();
    void release(std::unique_ptr<SqlConnection> c);

    template <typename F> auto transact(bool write, F&& f);

    std::unique_ptr<Database> db_;
    std::string instanceId_;
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::size_t open_ = 0;
};

} // namespace dravik::server
