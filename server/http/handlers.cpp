/*
 * Answers the JSON endpoints: sign-in by a mailed code in two steps, the exchange of changed rows,
 * a database ping and the update feed. The store and the mailer run on app.workers through offload
 * while the coroutine waits, so the lambdas handed over may hold references to its locals. Both
 * sign-in steps pass the same per-address limit before their body is parsed. authRequest gives the
 * store an HMAC of address and code, and authVerify computes it again from what the client sends;
 * the hash of the token it hands out is what syncExchange later looks up.
 */
#include "http/handlers.h"

#include "auth/email.h"
#include "util/crypto.h"
#include "util/offload.h"
#include "util/text.h"

#include <boost/json.hpp>

#include <dravik/protocol/wire.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace dravik::server {

namespace asio = boost::asio;
namespace json = boost::json;

namespace {

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives nothing for a parse error and also for valid JSON of another kind, such as [1]; the
// error_code overload keeps bad input from being an exception.
std::optional<json::object> bodyObject(const Request& req)
{
    boost::system::error_code ec;
    json::value v = json::parse(req.body(), ec);
    if (ec || !v.is_object())
        return std::nullopt;
    return std::move(v.as_object());
}

// A missing member and one of another type both give an empty string, so {"code": 5} reads like
// {}; callers cannot tell the two apart.
std::string stringMember(const json::object& o, const char* name)
{
    const json::value* v = o.if_contains(name);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// {"changes": {...}, "cursor": N, "more": bool, "rejected": [...]}; "rejected" only when a
// row was refused.
std::string syncAnswer(SyncOutcome& outcome, std::vector<RejectedRow> rejected)
{
    namespace protocol = dravik::protocol;
    // Rows refused by the parser and rows refused by the store arrive in separate lists; the sort
    // puts them in one order, by table and then by index.
    rejected.insert(rejected.end(), std::make_move_iterator(outcome.rejected.begin()),
        std::make_move_iterator(outcome.rejected.end()));
    std::sort(rejected.begin(), rejected.end(), [](const RejectedRow& a, const RejectedRow& b) {
        return std::pair(a.table, a.index) < std::pair(b.table, b.index);
    });
    std::size_t size = 128;
    for (const std::string& rows : outcome.rows)
        size += rows.size();
    std::string body;
    body.reserve(size);
    body += "{\"";
    body += protocol::kMemberChanges;
    body += "\":{";
    for (Table t : kTables) {
        if (t != kTables[0])
            body += ',';
        body += '"';
        body += tableName(t);
        body += "\":[";
        std::string& rows = outcome.rows[static_cast<int>(t)];
        // The rows are already JSON text, joined by commas and without brackets, so they go in
        // unescaped; a table without rows yields [].
        body += rows;
        // Each table's rows go as soon as they are copied: one page is held once, not twice.
        std::string().swap(rows);
        body += ']';
    }
    body += "},\"";
    body += protocol::kMemberCursor;
    body += "\":" + std::to_string(outcome.cursor) + ",\"";
    body += protocol::kMemberMore;
    body += outcome.more ? "\":true" : "\":false";
    if (!rejected.empty()) {
        json::array list;
        for (RejectedRow& r : rejected) {
            json::object o;
            o[protocol::kMemberRejectedTable] = tableName(r.table);
            o[protocol::kMemberRejectedId] = r.id ? json::value(*r.id) : json::value(nullptr);
            o[protocol::kMemberRejectedIndex] = r.index;
            o[protocol::kMemberRejectedError] = r.error;
            list.push_back(std::move(o));
        }
        body += ",\"";
        body += protocol::kMemberRejected;
        body += "\":" + json::serialize(list);
    }
    body += '}';
    return body;
}

Response tooMany(const Request& req, const char* what)
{
    return errorResponse(req, http::status::too_many_requests, what);
}

// The per-address sign-in limit: this instance's count first, then, on PostgreSQL, the count
// every instance shares.
asio::awaitable<bool> allowSignIn(App& app, const std::string& client)
{
    if (!app.authLimit.allow(client))
        co_return false;
    if (!app.sharedAuthLimit)
        co_return true;
    const std::int64_t now = nowMs();
    std::int64_t swept = app.authSweptMs.load();
    // Requests that read the same old time compete in the exchange and one wins, so this instance
    // asks for a sweep about once a minute at most: after one at 1000, a request at 61000 does not
    // ask and one at 61001 does.
    const bool sweep = now - swept > 60'000 && app.authSweptMs.compare_exchange_strong(swept, now);
    const std::string key = "sign-in\n" + client;
    auto count = [&app, &key, now, sweep] { return app.store->count(key, now, 60'000, sweep); };
    const std::int64_t n = co_await offload(app.workers, count);
    co_return n <= app.config.authPerIpPerMinute;
}

} // namespace

asio::awaitable<Response> authRequest(App& app, const Call& call)
{
    const Request& req = call.request;
    const bool allowed = co_await allowSignIn(app, call.peer);
    if (!allowed)
        co_return tooMany(req, "too many sign-in requests; try again in a minute");
    const std::optional<json::object> body = bodyObject(req);
    if (!body)
        co_return errorResponse(req, http::status::bad_request, "the body is not a JSON object");
    const std::optional<std::string> email = normalizeEmail(stringMember(*body, "email"));
    if (!email)
        co_return errorResponse(req, http::status::bad_request, "invalid e-mail address");

    const std::string code = randomCode();
    // The newline keeps the pairs apart: without it, "ab" with "1" and "a" with "b1" would hash
    // alike. authVerify must build the same text, or no code would match.
    const std::string hmac = hmacSha256Hex(app.codeSecret, *email + "\n" + code);
    const std::int64_t now = nowMs();
    auto issue = [&app, &email, &hmac, now] {
        return app.store->issueCode(*email, hmac, now, app.codePolicy);
    };
    const CodeIssue issued = co_await offload(app.workers, issue);
    if (issued == CodeIssue::tooSoon)
        co_return tooMany(req, "a code was sent less than a minute ago; try again shortly");
    if (issued == CodeIssue::tooMany)
        co_return tooMany(req, "too many codes for this address in the last hour");
    // The store knows the code before it is mailed, so it can be verified as soon as it arrives;
    // the plain code goes to the mailer alone.
    auto deliver = [&app, &email, &code] { app.mailer->sendCode(*email, code); };
    try {
        co_await offload(app.workers, deliver);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mail delivery failed: %s\n", e.what());
        co_return errorResponse(
            req, http::status::service_unavailable, "the code could not be sent; try again later");
    }
    co_return jsonResponse(req, http::status::ok, "{}");
}

asio::awaitable<Response> authVerify(App& app, const Call& call)
{
    const Request& req = call.request;
    const bool allowed = co_await allowSignIn(app, call.peer);
    if (!allowed)
        co_return tooMany(req, "too many sign-in requests; try again in a minute");
    const std::optional<json::object> body = bodyObject(req);
    if (!body)
        co_return errorResponse(req, http::status::bad_request, "the body is not a JSON object");
    // A malformed address is checked like a wrong code: same answer, same work.
    const std::string email = normalizeEmail(stringMember(*body, "email")).value_or(std::string());
    const std::string code = stringMember(*body, "code");
    // Cut between characters: PostgreSQL refuses half a character, SQLite would keep it.
    const std::string device = utf8Prefix(stringMember(*body, "device_name"), 100);
    const std::string client = clientNetwork(call.peer);
    const std::string candidate = hmacSha256Hex(app.codeSecret, email + "\n" + code);
    // Made before the code is checked, so that signIn can take its hash in the same call; 32 bytes
    // give 64 hex characters. The plain token leaves in the answer only, and goes unused when the
    // check fails.
    const std::string token = toHex(randomBytes(32));
    const std::string tokenHash = sha256Hex(token);
    const std::int64_t now = nowMs();
    auto check
        = [&app, &email, &candidate, &tokenHash, &device, &client, now]() -> std::optional<SignIn> {
        if (email.empty())
            return std::nullopt;
        return app.store->signIn(email, candidate, tokenHash, device, client, now, app.codePolicy);
    };
    const std::optional<SignIn> signedIn = co_await offload(app.workers, check);
    if (!signedIn)
        co_return errorResponse(req, http::status::bad_request, "invalid code");
    json::object out;
    out["token"] = token;
    out["account_id"] = signedIn->accountId;
    out["created"] = signedIn->created;
    co_return jsonResponse(req, http::status::ok, json::serialize(out));
}

asio::awaitable<Response> syncExchange(App& app, const Call& call)
{
    const Request& req = call.request;
    const std::string token = bearerToken(req);
    if (token.empty())
        co_return errorResponse(req, http::status::unauthorized, "unauthorized");
    SyncRequest parsed;
    // The fault is carried out of the catch block because co_await is not allowed inside a
    // handler, and the token still has to be looked up.
    std::optional<std::string> fault;
    try {
        parsed = parseSyncRequest(req.body(), app.rowLimits);
    } catch (const BadRequest& e) {
        fault = e.what();
    }
    if (fault) {
        // Still a 401 first when the token is bad: the client must learn it is signed out.
        const std::string hash = sha256Hex(token);
        auto lookup = [&app, &hash] { return app.store->accountForToken(hash); };
        const std::optional<std::string> who = co_await offload(app.workers, lookup);
        if (!who)
            co_return errorResponse(req, http::status::unauthorized, "unauthorized");
        co_return errorResponse(req, http::status::bad_request, *fault);
    }
    const std::string hash = sha256Hex(token);
    // Lookup and sync share one worker job. The account comes from the token, not from the body,
    // and is returned because the hub needs it afterwards.
    auto exchange = [&app, &hash, &parsed]() -> std::optional<std::pair<std::string, SyncOutcome>> {
        std::optional<std::string> account = app.store->accountForToken(hash);
        if (!account)
            return std::nullopt;
        SyncOutcome outcome = app.store->sync(*account, parsed, app.syncPolicy);
        return std::make_pair(std::move(*account), std::move(outcome));
    };
    std::optional<std::pair<std::string, SyncOutcome>> result
        = co_await offload(app.workers, exchange);
    if (!result)
        co_return errorResponse(req, http::status::unauthorized, "unauthorized");
    auto& [account, outcome] = *result;
    // Streams are woken after sync has returned, so a client that reacts at once can find the new
    // rows; an exchange that changed nothing wakes nobody.
    if (outcome.changed)
        app.hub.publish(account);
    std::string body = syncAnswer(outcome, std::move(parsed.rejected));
    co_return jsonResponse(req, http::status::ok, std::move(body));
}

// Goes through the worker pool like the other store calls, so "ok" means that a worker ran the
// ping; a ping that throws becomes the 503 in answer().
asio::awaitable<Response> health(App& app, const Call& call)
{
    auto ping = [&app] { app.store->ping(); };
    co_await offload(app.workers, ping);
    co_return jsonResponse(call.request, http::status::ok, "{\"status\":\"ok\"}");
}

// The file is read again on each request, so a replaced feed is served without a restart. No
// configured path is a 404, while a configured file that cannot be opened is a 503.
asio::awaitable<Response> appcast(App& app, const Call& call)
{
    if (app.config.appcast.empty())
        co_return errorResponse(call.request, http::status::not_found, "not found");
    std::ifstream in(app.config.appcast, std::ios::binary);
    if (!in)
        co_return errorResponse(
            call.request, http::status::service_unavailable, "the update feed is not available");
    std::ostringstream text;
    text << in.rdbuf();
    Response res{http::status::ok, call.request.version()};
    res.set(http::field::content_type, "application/rss+xml; charset=utf-8");
    res.keep_alive(call.request.keep_alive());
    res.body() = text.str();
    // Derives Content-Length from the body, so it has to follow the assignment of the text.
    res.prepare_payload();
    co_return res;
}

} // namespace dravik::server
