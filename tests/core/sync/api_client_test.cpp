/*
 * Runs ApiClient against a scripted local HTTP server and checks both directions: the exact bytes
 * of each request, and how each answer turns into a result or an exception type. A test queues an
 * answer, awaits a client call, then looks at the request the server recorded. Failures fall into
 * separate types for refused statuses, badly shaped bodies, broken connections, unusable addresses
 * and time-outs. Time comes from a fake clock, so the time limit is tested by advancing it by
 * hand.
 */
#include "core/sync/api_client.h"
#include "core/sync/api_exception.h"
#include "core/sync/server_address.h"
#include "core/sync/sync_errors.h"
#include "core/utils/fake_clock.h"
#include "qstring_printer.h"
#include "scripted_server.h"
#include "support/async.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace dravik;
using namespace std::chrono_literals;
using dravik::test::await;
using dravik::test::Exchange;
using dravik::test::waitUntil;

namespace {

// Every client() call builds a new ApiClient, but all of them share this server, network manager
// and clock. Recorded requests therefore add up over a test, and requests()[0] is the first one
// whichever client sent it.
class ApiClientTest : public ::testing::Test {
protected:
    ApiClient client(std::optional<QString> token = std::nullopt)
    {
        return ApiClient(server.url(), std::move(token), nam, fake);
    }

    FakeClock fake{1'700'000'000'000'000};
    test::ScriptedServer server;
    QNetworkAccessManager nam;
};

// Runs `task` and returns the exception it ends with.
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (...) {
        // The exception_ptr keeps the exception alive after the handler ends, so the caller can
        // rethrow it inside EXPECT_THROW and attach the offending body to the message.
        return std::current_exception();
    }
    // Null stands for a task that finished without throwing.
    return nullptr;
}

} // namespace

TEST_F(ApiClientTest, RequestCodeSendsTheAddressUnchangedWithoutToken)
{
    server.enqueue(200, "");
    // The spaces and capitals are deliberate: the address must reach the server untrimmed and in
    // its original case.
    await(client().requestCode(" Me@Example.com "));
    ASSERT_EQ(server.requests().size(), 1);
    const auto& r = server.requests()[0];
    EXPECT_TRUE(r.raw.startsWith("POST /v1/auth/request HTTP/1.1\r\n"));
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_FALSE(r.hasHeader("Authorization"));
    EXPECT_EQ(r.body, R"({"email":" Me@Example.com "})");
    // The body must follow the blank line directly and be the last thing sent.
    EXPECT_TRUE(r.raw.endsWith("\r\n\r\n"
                               R"({"email":" Me@Example.com "})"));
}

TEST_F(ApiClientTest, VerifyCodeSendsMembersInOrderAndReadsTheAnswer)
{
    server.enqueue(200, R"({"token":"t-1","account_id":"acc","extra":1})");
    server.enqueue(200, R"({"token":"t-2","account_id":"acc","created":true})");
    server.enqueue(200, R"({"token":"t-3","account_id":"acc","created":null})");
    // Answers are served in the order queued. A "created" that is absent or null reads as false,
    // and the unknown member "extra" is ignored.
    EXPECT_EQ(await(client().verifyCode("a@b.c", "012345")), (VerifyResult{"acc", false, "t-1"}));
    EXPECT_EQ(await(client().verifyCode("a@b.c", "1")), (VerifyResult{"acc", true, "t-2"}));
    EXPECT_EQ(await(client().verifyCode("a@b.c", "1")), (VerifyResult{"acc", false, "t-3"}));
    const auto& r = server.requests()[0];
    EXPECT_TRUE(r.raw.startsWith("POST /v1/auth/verify HTTP/1.1\r\n"));
    EXPECT_EQ(r.body, R"({"email":"a@b.c","code":"012345","device_name":"desktop"})");
    EXPECT_FALSE(r.hasHeader("Authorization"));
}

TEST_F(ApiClientTest, VerifyAnswerOfTheWrongShapeIsATypeError)
{
    // In order: token missing, account id a number, created a string, an array instead of an
    // object, an empty body, and text that is not JSON. All must end in the same exception type,
    // although the status is 200.
    const QByteArray bodies[] = {
        R"({"account_id":"acc"})",
        R"({"token":"t","account_id":7})",
        R"({"token":"t","account_id":"a","created":"yes"})",
        R"(["token"])",
        "",
        "not json",
    };
    for (const QByteArray& body : bodies) {
        server.enqueue(200, body);
        auto error = failureOf(client().verifyCode("a@b.c", "1"));
        EXPECT_THROW(std::rethrow_exception(error), ResponseFormatError) << body.toStdString();
    }
}

TEST_F(ApiClientTest, SyncSendsContentTypeThenBearerAndTheRowsInColumnOrder)
{
    server.enqueue(200, R"({"changes":{},"cursor":8})");
    SyncChanges changes;
    // The last true of each of the three rows has no counterpart in the expected body, so that
    // field must stay out of the request. The name holds a quote and a newline to exercise JSON
    // escaping.
    changes.tags.push_back(
        Tag{"t1", "Food \"& more\"\n", "#ff0000", "", 3, 1700000000000, false, true});
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Passing it
    // through a double would send ...992, so the amount has to be written as an integer.
    changes.expenses.push_back(Expense{"e1", "Кофе", "", 9007199254740993, "RUB", std::nullopt,
        "2026-12-15", "monthly", "2027-01-31", 1700000000001, true, true});
    changes.wishlist.push_back(WishlistItem{
        "w1", "Bike", "n", -5, "USD", 1, "t1", std::nullopt, true, 1700000000002, false, true});
    const SyncAnswer answer = await(client("sekret").sync(7, changes));
    EXPECT_EQ(answer.cursor, 8);

    const auto& r = server.requests()[0];
    EXPECT_TRUE(r.raw.startsWith("POST /v1/sync HTTP/1.1\r\n"));
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Authorization"), "Bearer sekret");
    EXPECT_LT(r.headerIndex("Content-Type"), r.headerIndex("Authorization"));
    // Compared byte for byte, so member order counts. In the raw literals \" and \n are the JSON
    // escapes themselves, while the Cyrillic title sits in an ordinary literal so that its \x
    // escapes become UTF-8 bytes. Empty optionals are sent as null, not left out.
    const QByteArray expected
        = R"({"cursor":7,"changes":{"tags":[)"
          R"({"id":"t1","name":"Food \"& more\"\n","color":"#ff0000","icon":"","sort_order":3,)"
          R"("updated_at_ms":1700000000000,"deleted":false}],"expenses":[)"
          R"({"id":"e1","title":")"
          "\xD0\x9A\xD0\xBE\xD1\x84\xD0\xB5"
          R"(","note":"",)"
          R"("amount_minor":9007199254740993,"currency":"RUB","tag_id":null,"spent_on":"2026-12-15",)"
          R"("recurrence":"monthly","recurrence_until":"2027-01-31","updated_at_ms":1700000000001,)"
          R"("deleted":true}],"wishlist":[)"
          R"({"id":"w1","title":"Bike","note":"n","amount_minor":-5,"currency":"USD","priority":1,)"
          R"("tag_id":"t1","planned_on":null,"purchased":true,"updated_at_ms":1700000000002,)"
          R"("deleted":false}]}})";
    EXPECT_EQ(r.body, expected);
}

TEST_F(ApiClientTest, SyncWithNothingToSendStillSendsThreeEmptyArrays)
{
    // An answer without cursor or changes is still accepted, as long as it is an object.
    server.enqueue(200, "{}");
    await(client("t").sync(0, {}));
    EXPECT_EQ(server.requests()[0].body,
        R"({"cursor":0,"changes":{"tags":[],"expenses":[],"wishlist":[]}})");
}

TEST_F(ApiClientTest, ServerAddressPathPrefixStandsBeforeEveryEndpoint)
{
    server.enqueue(200, "{}");
    // The address already carries a path, and /v1/sync must be appended to it, not replace it.
    ApiClient c(server.url() + "/api/v2", QString("t"), nam, fake);
    await(c.sync(0, {}));
    EXPECT_TRUE(server.requests()[0].raw.startsWith("POST /api/v2/v1/sync HTTP/1.1\r\n"));
}

TEST_F(ApiClientTest, NonSuccessStatusesBecomeApiExceptions)
{
    struct Case {
        int status;
        QByteArray body;
        QByteArray contentType;
        QString message;
    };
    // Only 200 counts as success here; even 201 and 204 throw. The message is the "error" member
    // when it is a string, otherwise "HTTP" and the status. The content type merely selects the
    // charset: a JSON error labelled text/plain is still read, but its bytes C3 A9 become two
    // characters instead of one. An unsupported charset such as koi8-r is decoded the same way.
    const Case cases[] = {
        {201, "", "application/json", "HTTP 201"}, {204, "", "", "HTTP 204"},
        {400, R"({"error":"invalid code"})", "application/json", "invalid code"},
        {400, R"({"error":5})", "application/json", "HTTP 400"},
        {400, R"({"error":null})", "application/json", "HTTP 400"},
        {400, R"({"message":"x"})", "application/json", "HTTP 400"},
        {400, R"(["error"])", "application/json", "HTTP 400"},
        {400, "invalid code", "text/plain", "HTTP 400"},
        {401, R"({"error":"token expired"})", "application/json", "token expired"},
        {403, R"({"error":"forbidden"})", "application/json", "forbidden"},
        {500, "", "text/html", "HTTP 500"},
        {502, "<html>bad gateway</html>", "text/html", "HTTP 502"},
        // Charset of the answer: UTF-8 for bare JSON, the named charset, else ISO-8859-1.
        {400, "{\"error\":\"caf\xC3\xA9\"}", "application/json", "caf\u00e9"},
        {400, "{\"error\":\"caf\xC3\xA9\"}", "application/json; charset=\"UTF-8\"", "caf\u00e9"},
        {400, "{\"error\":\"caf\xE9\"}", "application/json; charset=iso-8859-1", "caf\u00e9"},
        {400, "{\"error\":\"caf\xE9\"}", "application/json; charset=latin1", "caf\u00e9"},
        {400, "{\"error\":\"caf\xC3\xA9\"}", "text/plain", "caf\u00c3\u00a9"},
        {400, "{\"error\":\"caf\xC3\xA9\"}", "", "caf\u00c3\u00a9"},
        {400, "{\"error\":\"caf\xC3\xA9\"}", "application/json; charset=koi8-r", "caf\u00c3\u00a9"},
        {400, "{\"error\":\"ok\"}", "application/json; charset=US-ASCII", "ok"},
        {400, "{\"error\":\"caf\xE9\"}", "application/json", "HTTP 400"}, // not UTF-8
    };
    for (const Case& c : cases) {
        server.enqueue(c.status, c.body, c.contentType);
        try {
            await(client().requestCode("a@b.c"));
            // Reached only when the call returns normally. An exception of another type is not
            // caught below and fails the test.
            ADD_FAILURE() << "status " << c.status << " succeeded";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.message(), c.message)
                << c.body.toStdString() << " / " << c.contentType.toStdString();
            EXPECT_EQ(
                e.toString(), QStringLiteral("ApiException(%1): %2").arg(c.status).arg(c.message));
        }
    }
}

TEST_F(ApiClientTest, TextFormOfApiException)
{
    EXPECT_STREQ(ApiException(400, "invalid code").what(), "ApiException(400): invalid code");
}

TEST_F(ApiClientTest, SuccessfulSyncAnswerMustBeAJsonObject)
{
    // An array, an empty body, cut-off JSON and a bare number.
    for (QByteArray body :
        {QByteArray("[]"), QByteArray(""), QByteArray("{\"a\":"), QByteArray("42")}) {
        server.enqueue(200, body);
        EXPECT_THROW(
            std::rethrow_exception(failureOf(client("t").sync(0, {}))), ResponseFormatError)
            << body.toStdString();
    }
}

TEST_F(ApiClientTest, MalformedAndCutOffAnswersAreNetworkErrors)
{
    // Every request of a case gets the same answer: the HTTP client may retry on its own.
    const std::function<void(Exchange&)> answers[] = {
        [](Exchange& e) {
            // There is no status line, so this cannot be parsed as an HTTP answer.
            e.writeRaw("this is not http\r\n\r\n");
            e.close();
        },
        [](Exchange& e) {
            // Promises 100 bytes but closes after 5, so the 200 status must not be taken for
            // success.
            e.writeRaw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                       "Content-Length: 100\r\n\r\n{\"cur");
            e.close();
        },
        [](Exchange& e) {
            // The status is an error, yet the body is cut off after 5 of 50 bytes. The broken
            // transfer takes precedence, giving NetworkError rather than ApiException.
            e.writeRaw("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 50\r\n\r\n{\"err");
            e.close();
        },
        [](Exchange& e) { e.close(); },
    };
    int i = 0;
    for (const auto& answer : answers) {
        // Replaces the handler for each case; the call is awaited before the next round, so the
        // captured reference to answer stays valid.
        server.setHandler([&](const std::shared_ptr<Exchange>& e) { answer(*e); });
        EXPECT_THROW(std::rethrow_exception(failureOf(client("t").sync(0, {}))), NetworkError)
            << i++;
    }
}

TEST_F(ApiClientTest, RefusedConnectionIsANetworkError)
{
    quint16 port;
    {
        // Borrows a port that was just in use. Leaving the block destroys the server, so the
        // connection attempt finds no listener.
        test::ScriptedServer gone;
        port = gone.port();
    }
    ApiClient c(QStringLiteral("http://127.0.0.1:%1").arg(port), std::nullopt, nam, fake);
    EXPECT_THROW(std::rethrow_exception(failureOf(c.requestCode("a@b.c"))), NetworkError);
}

TEST_F(ApiClientTest, AddressThatIsNotAUrlFailsBeforeSending)
{
    for (QString bad :
        {QString("not a url"), QString(""), QString("ftp://x.example"), QString("https://")}) {
        // No scheme, empty, a scheme other than HTTP, and no host. Construction accepts them all;
        // the error appears only when a request is awaited.
        ApiClient c(bad, std::nullopt, nam, fake);
        EXPECT_THROW(std::rethrow_exception(failureOf(c.requestCode("a@b.c"))), UrlFormatError)
            << bad.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ApiClientTest, SecretsGoOnlyOverHttpsOrToLoopback)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://sync.example/v1/sync", true},
        {"http://127.0.0.1:8080/v1/sync", true},
        {"http://127.8.9.10/v1/sync", true},
        {"http://[::1]:80/v1/sync", true},
        {"http://LOCALHOST:1/v1/sync", false}, // a name: trusted only once resolved
        {"http://sync.example/v1/sync", false},
        {"http://128.0.0.1/v1/sync", false},
        {"http://localhost.evil.example/v1/sync", false},
        {"http://10.0.0.1/v1/sync", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSecureEndpoint(QUrl(c.url)), c.allowed) << c.url;

    ApiClient c("http://sync.example", QString("tok"), nam, fake);
    try {
        await(c.sync(0, {}));
        ADD_FAILURE() << "sent a token over plain HTTP";
    } catch (const ApiException& e) {
        // Status 0 is no HTTP status: it marks a refusal by the client itself, before any answer
        // exists.
        EXPECT_EQ(e.status(), 0);
        EXPECT_TRUE(e.message().contains("https://"));
    }
    // Signing in has no token yet, but the code is a secret too, so the same rule applies.
    ApiClient signIn("http://sync.example", std::nullopt, nam, fake);
    EXPECT_THROW(std::rethrow_exception(failureOf(signIn.verifyCode("a@b.c", "1"))), ApiException);
}

// Adds nothing to the fixture; it only groups the time limit tests under their own suite name.
class ApiClientTimeLimit : public ApiClientTest { };

TEST_F(ApiClientTimeLimit, NoCompleteAnswerWithinTwentySecondsIsATimeOut)
{
    server.enqueueHold();
    bool done = false;
    std::exception_ptr error;
    // The client is taken by value so that it lives in the coroutine frame while the request is
    // pending. The captures are reached through the lambda object, so run, done and error must all
    // outlive the coroutine.
    auto run = [&](ApiClient c) -> QCoro::Task<> {
        try {
            co_await c.sync(0, {});
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto task = run(client("t"));
    // The clock is moved only after the request has reached the server, so the time that passes
    // counts against a request in flight.
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // Headers alone are no complete answer.
    server.held()[0]->writeRaw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}");
    // One millisecond short of the limit. Events are processed before the check so that a time-out
    // firing too early would show; the next 1 ms brings the total to exactly 20,000 ms.
    fake.advance(19'999ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    fake.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_THROW(std::rethrow_exception(error), TimeoutError);
    // The late rest of the answer is ignored.
    server.held()[0]->writeRaw("        ");
    // The eight spaces complete the ten promised bytes. Processing events here delivers them while
    // the test is still running, after the call has already ended in a time-out.
    server.closeHeld();
    QCoreApplication::processEvents();
}

TEST_F(ApiClientTimeLimit, SlowAnswerWithinTheLimitSucceeds)
{
    server.enqueueHold();
    std::optional<SyncAnswer> answer;
    auto run = [&](ApiClient c) -> QCoro::Task<> { answer = co_await c.sync(0, {}); };
    auto task = run(client("t"));
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // Leaves 100 ms of the limit, and the complete answer arrives without the clock moving again.
    fake.advance(19'900ms);
    server.held()[0]->respond(200, R"({"cursor":3})");
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->cursor, 3);
    // A finished call must cancel its time-out, or the timer would still be pending on the clock.
    EXPECT_EQ(fake.pendingTimers(), 0);
}

TEST_F(ApiClientTest, SuccessfulAnswersAreReadInTheirCharset)
{
    // E9 is the single ISO-8859-1 byte for the accented letter, which UTF-8 writes as C3 A9.
    server.enqueue(200, "{\"token\":\"t\",\"account_id\":\"caf\xE9\"}",
        "application/json; charset=ISO-8859-1");
    EXPECT_EQ(await(client().verifyCode("a@b.c", "1")).accountId, "caf\u00e9");
    server.enqueue(200, "{\"token\":\"t\",\"account_id\":\"caf\xC3\xA9\"}", "application/json");
    EXPECT_EQ(await(client().verifyCode("a@b.c", "1")).accountId, "caf\u00e9");
    // Without a content type the bytes are read as ISO-8859-1, so C3 and A9 each become a
    // character of their own.
    server.enqueue(200, "{\"token\":\"t\",\"account_id\":\"caf\xC3\xA9\"}", "");
    EXPECT_EQ(await(client().verifyCode("a@b.c", "1")).accountId, "caf\u00c3\u00a9");
    // A lone E9 is not valid UTF-8. In an error answer this falls back to "HTTP 400", but in a
    // successful one there is no usable result, so the call must throw.
    server.enqueue(200, "{\"token\":\"t\",\"account_id\":\"caf\xE9\"}", "application/json");
    EXPECT_THROW(await(client().verifyCode("a@b.c", "1")), ResponseFormatError);
}
