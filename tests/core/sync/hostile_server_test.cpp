// The client against a server that misbehaves on purpose: answers that never end or never
// stop growing, tokens that are not tokens, rows whose values are out of range, and a
// sign-out or a new sign-in while an exchange travels.
#include "core/sync/api_client.h"
#include "core/sync/api_exception.h"
#include "core/sync/event_lines.h"
#include "core/sync/server_address.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"
#include "core/utils/money.h"
#include "engine_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <limits>

using namespace dravik;
using namespace std::chrono_literals;
using dravik::test::await;
using dravik::test::Exchange;
using dravik::test::waitUntil;

namespace {

// Runs the task to its end and hands back whatever it threw, or null when it finished normally, so
// callers can read a null pointer as success. The task's result is thrown away; the task is taken
// by value and moved into await.
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// What the tests here share: a clock that moves only when a test advances it, a scripted server on
// loopback, and one network manager used by the clients a test builds.
class HostileAnswers : public ::testing::Test {
protected:
    // Makes a signed-in client for the scripted server. Passing a small maxBytes lets a test cross
    // the size limit with a few kilobytes instead of many megabytes.
    ApiClient client(qint64 maxBytes = ApiClient::kMaxAnswerBytes)
    {
        return ApiClient(server.url(), QStringLiteral("tok"), nam, fake, maxBytes);
    }

    FakeClock fake{1'700'000'000'000'000};
    test::ScriptedServer server;
    QNetworkAccessManager nam;
};

} // namespace

// Starts a sync without blocking on it, so the test can feed the server's half answer and move the
// clock while the exchange is still open.
TEST_F(HostileAnswers, AReplyPastItsTimeLimitIsAbortedNotLeftRunning)
{
    server.enqueueHold();
    std::exception_ptr error;
    bool done = false;
    // The client is a by-value parameter, so it lives in the coroutine frame across the co_await.
    // The captures live in the lambda object instead, so run has to stay in scope while the
    // coroutine is suspended.
    auto run = [&](ApiClient c) -> QCoro::Task<> {
        try {
            co_await c.sync(0, {});
        } catch (...) {
            error = std::current_exception();
        }
        // Set on both paths, so the wait further down ends whether the sync returned or threw.
        done = true;
    };
    auto task = run(client());
    // The clock may move only after the request has reached the server; otherwise the test would
    // not be about a reply that has started.
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // Promises 100 bytes and delivers one, on a connection that stays open. The reply can neither
    // complete nor fail by itself, which leaves the time limit as the thing that ends it.
    server.held()[0]->writeRaw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{");
    // Stepping the fake clock by exactly the limit is enough to fire it, so no real waiting is
    // needed.
    fake.advance(ApiClient::timeLimit);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_THROW(std::rethrow_exception(error), TimeoutError);
    // The connection is given back at once: the server sees it closed.
    EXPECT_TRUE(waitUntil([&] { return !server.held()[0]->open(); }));
}

TEST_F(HostileAnswers, AnAnswerPastTheBodyLimitIsRefusedWithAClearError)
{
    // The expected error text below spells out this number, so the two must change together.
    const qint64 limit = 4096;
    struct Case {
        const char* what;
        std::function<void(Exchange&)> answer;
        bool refused;
    };
    // 8000 bytes are nearly twice the limit, so the unannounced body passes it whatever the size
    // of the pieces it arrives in.
    const QByteArray big(8000, ' ');
    const Case cases[] = {
        {"announced too long, then silent",
            [](Exchange& e) {
                // Only one body byte ever comes, and the fake clock stands still, so the refusal
                // has to come from the announced length and not from counting bytes or from the
                // time limit.
                e.writeRaw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                           "Content-Length: 300000000\r\n\r\n{");
            },
            true},
        {"no length, growing past the limit",
            [big](Exchange& e) {
                // Without a Content-Length the client can only count what arrives: 19 bytes of
                // opening plus 8000 spaces make 8019, past 4096. The server does not close the
                // connection, so the refusal may not wait for the end of the body.
                e.writeRaw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                           "Connection: close\r\n\r\n{\"cursor\":1,\"pad\":\"");
                e.writeRaw(big);
            },
            true},
        {"exactly at the limit",
            [limit](Exchange& e) {
                QByteArray body = "{\"cursor\":1,\"pad\":\"";
                // The opening is 19 bytes and the closing quote and brace are 2, so 4075 fill
                // bytes bring the body to exactly 4096. It must be accepted: the limit itself is
                // still allowed.
                body += QByteArray(limit - body.size() - 2, 'x') + "\"}";
                e.respond(200, body);
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing c by reference works because failureOf waits for the exchange within the same
        // pass of the loop.
        server.enqueue([&c](const std::shared_ptr<Exchange>& e) { c.answer(*e); });
        const std::exception_ptr error = failureOf(client(limit).sync(0, {}));
        // An accepted answer leaves a null exception pointer, which must not reach
        // rethrow_exception, hence the continue.
        if (!c.refused) {
            EXPECT_FALSE(error);
            continue;
        }
        try {
            std::rethrow_exception(error);
        } catch (const ResponseTooLargeError& e) {
            EXPECT_STREQ(e.what(), "the sync server's answer is larger than 4096 bytes");
        } catch (...) {
            ADD_FAILURE() << "not refused as too large";
        }
    }
    // A guard far above one page of a pull (4 MiB), not a limit on an account's size.
    EXPECT_EQ(ApiClient::kMaxAnswerBytes, qint64(64) * 1024 * 1024);
}

// The error text is shown under the sign-in controls: at most 200 characters of it, the
// last an ellipsis when it was cut, and never half of a character outside the BMP.
TEST_F(HostileAnswers, AServersErrorTextIsCutToTwoHundredCharacters)
{
    // One character, but two UTF-16 units in a QString, so a cut by units can fall in its middle.
    const QString emoji = QStringLiteral("\U0001F600");
    struct Case {
        const char* what;
        QString error;
        QString shown;
    };
    // Lengths are in UTF-16 units. A text of 201 keeps 199 and gains the ellipsis, 200 in all. In
    // the last case the pair fills units 199 and 200; keeping 199 would leave half of it, so the
    // whole pair goes and the result is 198 plus the ellipsis.
    const Case cases[] = {
        {"short", QStringLiteral("invalid code"), QStringLiteral("invalid code")},
        {"exactly 200", QString(200, u'a'), QString(200, u'a')},
        {"201", QString(201, u'a'), QString(199, u'a') + QChar(0x2026)},
        {"a megabyte", QString(1 << 20, u'b'), QString(199, u'b') + QChar(0x2026)},
        {"a pair across the cut", QString(198, u'c') + emoji + QString(50, u'c'),
            QString(198, u'c') + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject body;
        body.insert(QStringLiteral("error"), c.error);
        server.enqueue(400, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // No token is given, as the code check is the call that obtains one.
        ApiClient signIn(server.url(), std::nullopt, nam, fake);
        const std::exception_ptr error = failureOf(signIn.verifyCode("a@b.c", "123456"));
        try {
            std::rethrow_exception(error);
        } catch (const ApiException& e) {
            EXPECT_EQ(e.status(), 400);
            EXPECT_EQ(e.message(), c.shown);
            EXPECT_LE(e.message().size(), 200);
            // The status prefix is added to the text already cut, so this string may be longer
            // than 200.
            EXPECT_EQ(e.toString(), QStringLiteral("ApiException(400): ") + c.shown);
        } catch (...) {
            ADD_FAILURE() << "not an ApiException";
        }
    }
}

// The token ends up in a request header, so its form is checked both when it arrives from the
// server and when a stored one is about to be used.
TEST_F(HostileAnswers, OnlyABearerTokenIsAcceptedFromTheCodeCheck)
{
    struct Case {
        QByteArray token; // JSON text of the member
        bool accepted;
    };
    // Accepted are ASCII letters, digits and the marks - . _ ~ + /, with equals signs only at the
    // end and after something else, up to 4096 characters. The backslash sequences stand in raw
    // strings, so they are JSON escapes: the parser turns them into a real line break and a real
    // non-ASCII letter before the check sees them.
    const Case cases[] = {
        {R"("a1-._~+/Z")", true},
        {R"("abc==")", true},
        {"\"" + QByteArray(4096, 'x') + "\"", true},
        {"\"" + QByteArray(4097, 'x') + "\"", false},
        {R"("")", false},
        {R"("=")", false},
        {R"("ab=c")", false},
        {R"("tok\r\nX-Evil: 1")", false},
        {R"("tok en")", false},
        {R"("t\u00f6k")", false},
    };
    for (const Case& c : cases) {
        // The token member is spliced in as JSON text, with its own quotes, so a case controls the
        // escapes exactly.
        server.enqueue(200, R"({"account_id":"a","token":)" + c.token + "}");
        ApiClient signIn(server.url(), std::nullopt, nam, fake);
        const std::exception_ptr error = failureOf(signIn.verifyCode("a@b.c", "123456"));
        // A null error means accepted. The token is cut to 40 characters to keep the failure
        // message readable for the 4096-character cases.
        EXPECT_EQ(!error, c.accepted) << c.token.left(40).toStdString();
        if (error) {
            EXPECT_THROW(std::rethrow_exception(error), ResponseFormatError);
        }
    }
    // A stored token that is no bearer token never reaches a header line.
    ApiClient stored(server.url(), QStringLiteral("tok\r\nX-Evil: 1"), nam, fake);
    // Comparing the count before and after shows that the refusal comes before a request is sent,
    // not after an answer.
    const int before = int(server.requests().size());
    EXPECT_THROW(await(stored.sync(0, {})), ResponseFormatError);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(HostileAnswers, PlainHttpOnlyToLiteralLoopbackOrNamesResolvingOnlyToIt)
{
    // literal is what the URL alone decides, without a name lookup: https passes for a host name,
    // plain http only for a loopback address written as a number.
    struct Case {
        const char* url;
        bool literal;
    };
    const Case cases[] = {
        {"https://sync.example/v1/sync", true},
        {"http://127.0.0.1:8080/v1/sync", true},
        {"http://127.8.9.10/v1/sync", true},
        {"http://[::1]:80/v1/sync", true},
        {"http://localhost:1/v1/sync", false}, // a name: trusted only after resolution
        {"http://128.0.0.1/v1/sync", false},
        {"http://10.0.0.1/v1/sync", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSecureEndpoint(QUrl(c.url)), c.literal) << c.url;

    // The lookup also takes addresses written as numbers. A name that does not resolve gives
    // false, so having no addresses does not count as having only loopback ones. The localhost
    // check relies on the resolver of the machine running the test.
    EXPECT_TRUE(await(resolvesOnlyToLoopback("localhost")));
    EXPECT_TRUE(await(resolvesOnlyToLoopback("::1")));
    EXPECT_FALSE(await(resolvesOnlyToLoopback("10.1.2.3")));
    EXPECT_FALSE(await(resolvesOnlyToLoopback("sync.invalid")));

    // "localhost" resolves to loopback here, so a sync goes out over plain HTTP.
    server.enqueue(200, R"({"cursor":1})");
    ApiClient local(
        QStringLiteral("http://localhost:%1").arg(server.port()), QStringLiteral("tok"), nam, fake);
    // The cursor can only be the one queued above, so the request really passed the name check and
    // reached the server.
    EXPECT_EQ(await(local.sync(0, {})).cursor, 1);
}

// One scanner is fed in pieces cut at awkward places; feed returns how many data lines ended
// within that piece, and the start of an unfinished line carries over to the next.
TEST(EventLines, OnlyTheStartOfALineIsKept)
{
    EventLineScanner scanner;
    // CR LF, a lone CR and a lone LF each end a line. The last line counts at its CR, without
    // waiting to see whether an LF follows.
    EXPECT_EQ(scanner.feed(u"event: x\r\nid: 7\r: c\n\ndata: 1\r"), 1);
    // The leading LF completes the CR LF from the previous piece. A data line with an empty value
    // still counts, and "dat" is carried over.
    EXPECT_EQ(scanner.feed(u"\ndata:\rdat"), 1);
    // "dat" and "a:" join into one data line. A leading space or capital letters make a line
    // something else, so the other two add nothing.
    EXPECT_EQ(scanner.feed(u"a: split\n xdata: no\nDATA: no\n"), 1);
    // One endless line: what is held stays at the five characters that decide it.
    const QString chunk(1 << 16, u'x');
    EXPECT_EQ(scanner.feed(u"data:"), 0);
    // 64 pieces of 65536 characters, about four million in all, with no line end: nothing is
    // counted until the LF that follows.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(scanner.feed(chunk), 0);
    EXPECT_LE(scanner.held(), EventLineScanner::kDecidingLength);
    EXPECT_EQ(scanner.feed(u"\n"), 1);
    // The end of the body ends a last line.
    EXPECT_EQ(scanner.feed(u"data: last"), 0);
    // finish counts the pending line once and clears it, so a second call finds nothing.
    EXPECT_EQ(scanner.finish(), 1);
    EXPECT_EQ(scanner.finish(), 0);
}

// Adding past either end stops at that end instead of wrapping, which for signed integers would be
// undefined behaviour. Each currency keeps its own total.
TEST(CurrencyTotalsBounds, SumsSaturateAtTheEndsOfTheRange)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    CurrencyTotals t;
    t.add(Currency::rub, max - 1);
    t.add(Currency::rub, 5);
    EXPECT_EQ(t.get(Currency::rub), max);
    t.add(Currency::rub, -10);
    // The part cut off is not remembered: the sum carries on from max itself, so taking away 10
    // gives max - 10 and not max - 6.
    EXPECT_EQ(t.get(Currency::rub), max - 10);
    t.add(Currency::usd, min + 1);
    t.add(Currency::usd, -5);
    EXPECT_EQ(t.get(Currency::usd), min);
    t.add(Currency::usd, max);
    // The total stood at min, and min + max is -1.
    EXPECT_EQ(t.get(Currency::usd), -1);
}

TEST(ReceivedRowValues, EveryValueOutOfItsRangeIsAFormatError)
{
    // Builds a row that is valid by itself, then replaces or adds the one member under test, so a
    // refusal can only come from that member. The wish and tag builders work the same way.
    const auto expense = [](const char* member, QJsonValue v) {
        QJsonObject row{{"id", "e1"}, {"title", "t"}, {"amount_minor", 1}, {"currency", "RUB"},
            {"spent_on", "2026-03-01"}, {"updated_at_ms", 5}};
        row.insert(QLatin1String(member), v);
        return QJsonValue(row);
    };
    const auto wish = [](const char* member, QJsonValue v) {
        QJsonObject row{{"id", "w1"}, {"title", "t"}, {"amount_minor", 1}, {"currency", "USD"},
            {"updated_at_ms", 5}};
        row.insert(QLatin1String(member), v);
        return QJsonValue(row);
    };
    const auto tag = [](const char* member, QJsonValue v) {
        QJsonObject row{{"id", "t1"}, {"name", "n"}, {"color", "#ff0000"}, {"updated_at_ms", 5}};
        row.insert(QLatin1String(member), v);
        return QJsonValue(row);
    };
    // read holds the call without running it, so that the loop can check each one for throwing or
    // not. The closures refer to the builders and strings by reference, so those must outlive the
    // table.
    struct Case {
        const char* what;
        std::function<void()> read;
        bool ok;
    };
    const QString title500(500, u'a');
    const QString title501(501, u'a');
    // 500 characters outside the basic plane: 1 000 UTF-16 units, still 500 characters.
    QString astral;
    // Each round appends one code point, which QString stores as a surrogate pair; a length check
    // on QString::size() would see 1000 and refuse the title.
    for (int i = 0; i < 500; ++i)
        astral += QString::fromUcs4(U"\U0001F600", 1);
    // Many cases come in pairs on both sides of a limit: ids of 64 and 65, recurrences of 32 and
    // 33, titles of 500 and 501. Unknown currency codes and recurrence words pass if their form is
    // right, while days must be real calendar days written with padding.
    const Case cases[] = {
        {"valid expense", [&] { readExpenseRow(expense("note", "")); }, true},
        {"empty id", [&] { readExpenseRow(expense("id", "")); }, false},
        {"id of 65 characters", [&] { readExpenseRow(expense("id", QString(65, u'a'))); }, false},
        {"id of 64 characters", [&] { readExpenseRow(expense("id", QString(64, u'a'))); }, true},
        {"id with a slash", [&] { readExpenseRow(expense("id", "a/b")); }, false},
        {"id with a line break", [&] { readExpenseRow(expense("id", "a\nb")); }, false},
        {"uuid id", [&] { readExpenseRow(expense("id", "7a000001-0000-4000-8000-000000000001")); },
            true},
        {"tag id of another form", [&] { readExpenseRow(expense("tag_id", "x y")); }, false},
        {"currency eur", [&] { readExpenseRow(expense("currency", "EUR")); }, true},
        {"currency in lower case", [&] { readExpenseRow(expense("currency", "usd")); }, true},
        {"currency of two letters", [&] { readExpenseRow(expense("currency", "EU")); }, false},
        {"currency of four letters", [&] { readExpenseRow(expense("currency", "EURO")); }, false},
        {"currency with a digit", [&] { readExpenseRow(expense("currency", "E1R")); }, false},
        {"currency not ASCII", [&] { readWishlistRow(wish("currency", "ЕВР")); }, false},
        {"recurrence daily", [&] { readExpenseRow(expense("recurrence", "daily")); }, true},
        {"recurrence empty", [&] { readExpenseRow(expense("recurrence", "")); }, true},
        {"recurrence of 32", [&] { readExpenseRow(expense("recurrence", QString(32, u'r'))); },
            true},
        {"recurrence of 33", [&] { readExpenseRow(expense("recurrence", QString(33, u'r'))); },
            false},
        {"amount written with a fraction", [&] { readExpenseRow(expense("amount_minor", 1500.0)); },
            true},
        {"recurrence yearly", [&] { readExpenseRow(expense("recurrence", "yearly")); }, true},
        {"day 30 February", [&] { readExpenseRow(expense("spent_on", "2026-02-30")); }, false},
        {"day without padding", [&] { readExpenseRow(expense("spent_on", "2026-3-01")); }, false},
        {"five-digit year", [&] { readExpenseRow(expense("spent_on", "12026-03-01")); }, false},
        {"29 February of a leap year", [&] { readExpenseRow(expense("spent_on", "2028-02-29")); },
            true},
        {"until not a day", [&] { readExpenseRow(expense("recurrence_until", "soon")); }, false},
        {"title of 500", [&] { readExpenseRow(expense("title", title500)); }, true},
        {"title of 501", [&] { readExpenseRow(expense("title", title501)); }, false},
        {"title of 500 astral", [&] { readExpenseRow(expense("title", astral)); }, true},
        {"note of 5001", [&] { readExpenseRow(expense("note", QString(5001, u'n'))); }, false},
        {"time before 1970", [&] { readExpenseRow(expense("updated_at_ms", -1)); }, false},
        {"amount at the 64-bit end",
            [&] {
                // Passed as a qint64 so that it stays an integer: a double cannot hold
                // 9223372036854775807 and would round it up to one past the range.
                readExpenseRow(expense(
                    "amount_minor", QJsonValue(qint64(std::numeric_limits<qint64>::max()))));
            },
            true},
        {"priority 0", [&] { readWishlistRow(wish("priority", 0)); }, false},
        {"priority 4", [&] { readWishlistRow(wish("priority", 4)); }, false},
        {"priority 3", [&] { readWishlistRow(wish("priority", 3)); }, true},
        {"planned on not a day", [&] { readWishlistRow(wish("planned_on", "2026-13-01")); }, false},
        {"tag name of 201", [&] { readTagRow(tag("name", QString(201, u'n'))); }, false},
        {"tag icon of 101", [&] { readTagRow(tag("icon", QString(101, u'i'))); }, false},
        {"stamp with an empty id", [&] { readRowStamp(expense("id", ""), "expenses"); }, false},
    };
    for (const Case& c : cases) {
        if (c.ok) {
            EXPECT_NO_THROW(c.read()) << c.what;
        } else {
            // The type matters as much as the throw: another exception escaping from a reader
            // fails the case too.
            EXPECT_THROW(c.read(), ResponseFormatError) << c.what;
        }
    }
}
