// Sign-in codes and tokens: single use, lifetime, tries, rate limits, hashing, revocation.
#include "server_fixture.h"

#include <fstream>
#include <sstream>

using namespace dravik::server::test;

namespace {

// Each test of this suite runs once on SQLite and once on PostgreSQL, so the SQL written in the
// tests has to work on both.
class Auth : public ServerTest { };

// A fixed wrong code could happen to equal the mailed one, so "000000" gives way to "000001" in
// that case.
std::string wrongCode(const std::string& code)
{
    return code == "000000" ? "000001" : "000000";
}

TEST_P(Auth, ACodeWorksOnceAndOnlyWithinItsTriesAndLifetime)
{
    start();
    // The wrong tries come first, then the optional expiry; expected is the status of the first
    // try with the right code after them.
    struct Case {
        const char* name;
        int wrongTries;
        bool expire;
        int expected;
    };
    const Case cases[] = {
        {"right at once", 0, false, 200},
        {"right after four wrong tries", 4, false, 200},
        {"right after five wrong tries", 5, false, 400},
        {"right but expired", 0, true, 400},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh address for each row keeps its code, its count of tries and its once-a-minute
        // send limit apart from the other rows.
        const std::string email = "user" + std::to_string(n++) + "@example.com";
        ASSERT_EQ(requestCode(email).status, 200);
        const std::string code = mailedCode(email);
        for (int i = 0; i < c.wrongTries; ++i) {
            const HttpResult wrong = verify(email, wrongCode(code));
            EXPECT_EQ(wrong.status, 400);
            // The fifth wrong try gets the same text as the first, so the answer does not tell
            // that the code is now dead.
            EXPECT_EQ(wrong.error(), "invalid code");
        }
        // One millisecond after the Unix epoch is long past, so the code expires without any
        // waiting.
        if (c.expire)
            sql(database, "UPDATE codes SET expires_ms = 1 WHERE email = $1", {email});
        // After four wrong tries the fifth is still allowed and succeeds with 200; after five the
        // right code comes too late and gets 400.
        EXPECT_EQ(verify(email, code).status, c.expected);
        // Used or dead, the code never works again.
        EXPECT_EQ(verify(email, code).status, 400);
    }
}

TEST_P(Auth, AWrongAddressAndAWrongCodeGetTheSameAnswer)
{
    start();
    ASSERT_EQ(requestCode("alice@example.com").status, 200);
    const HttpResult wrongCodeAnswer
        = verify("alice@example.com", wrongCode(mailedCode("alice@example.com")));
    // The code is a live one, but it was mailed to another address, so it must not work here.
    const HttpResult wrongAddress = verify("nobody@example.com", mailedCode("alice@example.com"));
    EXPECT_EQ(wrongCodeAnswer.status, wrongAddress.status);
    // The whole body is compared, not just the status: any difference would tell a caller which
    // addresses have asked for a code.
    EXPECT_EQ(wrongCodeAnswer.body, wrongAddress.body);
}

TEST_P(Auth, CodesPerAddressAreLimitedPerMinuteAndPerHour)
{
    start();
    ASSERT_EQ(requestCode("alice@example.com").status, 200);
    const HttpResult again = requestCode("alice@example.com");
    EXPECT_EQ(again.status, 429);
    // Both limits answer 429, so the text is what shows which of them was hit.
    EXPECT_NE(again.error().find("less than a minute"), std::string::npos);
    // Another address is not held back.
    EXPECT_EQ(requestCode("bob@example.com").status, 200);

    // Ten sends in the last hour, none in the last minute.
    sql(database, "DELETE FROM code_sends");
    // The sent_ms column holds Unix time in milliseconds, so the rows inserted below need the
    // clock in that unit.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The ten rows lie thirty minutes back, a millisecond apart. That is outside the minute and
    // inside the hour, so the next request can fail on the hourly limit alone.
    for (int i = 0; i < 10; ++i)
        sql(database, "INSERT INTO code_sends (email, sent_ms) VALUES ($1, $2)",
            {"alice@example.com", std::to_string(now - 30 * 60 * 1000 - i)});
    const HttpResult hourly = requestCode("alice@example.com");
    EXPECT_EQ(hourly.status, 429);
    EXPECT_NE(hourly.error().find("last hour"), std::string::npos);
    // Sends older than an hour no longer count.
    sql(database, "UPDATE code_sends SET sent_ms = sent_ms - 3600000");
    // Moved back by another 3600000 ms, the inserted sends are about ninety minutes old and the
    // address is free again.
    EXPECT_EQ(requestCode("alice@example.com").status, 200);
}

TEST_P(Auth, EachClientAddressHasALimitOnBothSignInCalls)
{
    // With a limit of three, the verify, request and verify calls use up the allowance together,
    // and the fourth and fifth calls are refused whichever endpoint they go to. Each call names a
    // different address, so the per-address send limit cannot be the cause. Failed sign-ins count
    // as well.
    start({"--auth-per-ip-per-minute", "3"});
    EXPECT_EQ(verify("a@example.com", "123456").status, 400);
    EXPECT_EQ(requestCode("b@example.com").status, 200);
    EXPECT_EQ(verify("c@example.com", "123456").status, 400);
    EXPECT_EQ(verify("d@example.com", "123456").status, 429);
    EXPECT_EQ(requestCode("e@example.com").status, 429);
}

TEST_P(Auth, ForwardedAddressesCountOnlyFromATrustedProxy)
{
    // No code was requested for this address, so 400 means the call got past the rate limit and
    // 429 means it did not. The port is asked for on each call because the test starts a server
    // twice.
    auto verifyFrom = [&](const std::string& forwardedFor) {
        return request(port(), "POST", "/v1/auth/verify",
            R"({"email":"a@example.com","code":"123456","device_name":"desktop"})",
            {"Content-Type: application/json", "X-Forwarded-For: " + forwardedFor})
            .status;
    };
    // Without a trusted proxy the header is the client's own word: it changes nothing.
    start({"--auth-per-ip-per-minute", "2"});
    EXPECT_EQ(verifyFrom("192.0.2.1"), 400);
    EXPECT_EQ(verifyFrom("192.0.2.2"), 400);
    // The third call names a third client and is still refused: all three were counted against the
    // one real connection address.
    EXPECT_EQ(verifyFrom("192.0.2.3"), 429);

    // Behind a trusted proxy each client has its own allowance; the proxy's own entry is
    // the last one, whatever the client put before it.
    start({"--auth-per-ip-per-minute", "2", "--trusted-proxy", "127.0.0.1"});
    EXPECT_EQ(verifyFrom("192.0.2.1"), 400);
    EXPECT_EQ(verifyFrom("198.51.100.7, 192.0.2.1"), 400);
    EXPECT_EQ(verifyFrom("192.0.2.1"), 429);
    // A different last entry starts with its own allowance.
    EXPECT_EQ(verifyFrom("192.0.2.2"), 400);
}

TEST_P(Auth, CodesAndTokensAreStoredOnlyAsHashesAndNeverLogged)
{
    start();
    const Account a = signIn("alice@example.com");
    ASSERT_EQ(sync(a.token, syncBody(0, {})).status, 200);
    const auto tokens = sql(database, "SELECT hash FROM tokens");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_NE(tokens[0][0], a.token);
    // The token itself is 64 characters long too, so the length alone would not show that
    // something else was stored; the comparison above does.
    EXPECT_EQ(tokens[0][0].size(), 64u);

    // Signing in has already used this minute's send for the address, so the record is cleared
    // before another code is asked for.
    sql(database, "DELETE FROM code_sends");
    ASSERT_EQ(requestCode("alice@example.com").status, 200);
    const std::string code = mailedCode("alice@example.com");
    const auto codes = sql(database, "SELECT hmac FROM codes");
    ASSERT_EQ(codes.size(), 1u);
    // The code is looked for anywhere in the stored value, so a code kept with a prefix or suffix
    // would be found as well.
    EXPECT_EQ(codes[0][0].find(code), std::string::npos);

    // The server is stopped before its log is read, so that what it wrote is complete.
    servers.back()->stop();
    std::ifstream log(folder.path("server0.log"));
    std::stringstream text;
    text << log.rdbuf();
    // Shows that requests did reach this log. On an empty or wrong file the two checks below would
    // pass without proving anything.
    EXPECT_NE(text.str().find("POST /v1/sync 200"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find(a.token), std::string::npos);
    EXPECT_EQ(text.str().find(code), std::string::npos);
}

TEST_P(Auth, RevokedTokensGet401AndTheirStreamsEnd)
{
    // An open stream looks at its token again at a keep-alive, so a one-second interval keeps the
    // wait for its end short.
    start({"--keepalive-interval", "1"});
    const Account laptop = signIn("alice@example.com");
    // Each sign-in needs a newly mailed code, and the same address may not ask twice within a
    // minute.
    sql(database, "DELETE FROM code_sends");
    const Account phone = signIn("alice@example.com");
    sql(database, "DELETE FROM code_sends");
    const Account desktop = signIn("alice@example.com");
    const Account bob = signIn("bob@example.com");

    EventClient stream(port(), laptop.token);
    // The stream has to be open and delivering before the token is revoked; otherwise its closing
    // would prove nothing.
    ASSERT_TRUE(stream.waitForData(1));

    const std::vector<std::string> db = {"--database", database};
    // The command works on the database while the server keeps running, so the server has to
    // notice a revocation it did not make itself.
    std::vector<std::string> byToken = {"revoke", "--token", laptop.token};
    byToken.insert(byToken.end(), db.begin(), db.end());
    const RunResult one = runServerCommand(byToken);
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_EQ(sync(laptop.token, syncBody(0, {})).status, 401);
    // Revoking by token leaves the account's other devices signed in.
    EXPECT_EQ(sync(phone.token, syncBody(0, {})).status, 200);
    // The open stream notices at its next keep-alive and closes; reconnecting gets 401.
    EXPECT_TRUE(stream.waitForClose(std::chrono::seconds(15)));
    EXPECT_EQ(EventClient(port(), laptop.token).status(), 401);

    // The address is given in capitals to show that the command matches it without regard to case.
    std::vector<std::string> byAccount = {"revoke", "--account", "ALICE@example.com"};
    byAccount.insert(byAccount.end(), db.begin(), db.end());
    const RunResult all = runServerCommand(byAccount);
    EXPECT_EQ(all.status, 0) << all.output;
    // Two, not three: the laptop's token was revoked before, so only the phone's and the desktop's
    // are left to count.
    EXPECT_NE(all.output.find("revoked 2 token(s)"), std::string::npos) << all.output;
    EXPECT_EQ(sync(phone.token, syncBody(0, {})).status, 401);
    EXPECT_EQ(sync(desktop.token, syncBody(0, {})).status, 401);
    EXPECT_EQ(sync(bob.token, syncBody(0, {})).status, 200);

    // By account id as well; nothing left to revoke is a failure the operator sees.
    std::vector<std::string> byId = {"revoke", "--account", laptop.id};
    byId.insert(byId.end(), db.begin(), db.end());
    EXPECT_EQ(runServerCommand(byId).status, 1);
}

// Sign-in calls as a trusted proxy at 127.0.0.1 passes them on for its clients.
struct Proxied {
    int port;
    // The JSON is put together by hand, so the address must not contain characters that need
    // escaping. The client goes into the forwarded header, since all calls really come from this
    // machine.
    HttpResult ask(const std::string& client, const std::string& email) const
    {
        return request(port, "POST", "/v1/auth/request", "{\"email\":\"" + email + "\"}",
            {"Content-Type: application/json", "X-Forwarded-For: " + client});
    }
    HttpResult verify(
        const std::string& client, const std::string& email, const std::string& code) const
    {
        return request(port, "POST", "/v1/auth/verify",
            "{\"email\":\"" + email + "\",\"code\":\"" + code + "\",\"device_name\":\"desktop\"}",
            {"Content-Type: application/json", "X-Forwarded-For: " + client});
    }
};

TEST_P(Auth, AStrangersWrongCodesDoNotSpendTheOwnersCode)
{
    // The per-client rate limit is raised far above what the rows need, so a refusal here comes
    // from the count of wrong tries.
    start({"--trusted-proxy", "127.0.0.1", "--auth-per-ip-per-minute", "1000"});
    const Proxied via{port()};
    struct Case {
        const char* name;
        // Tries are made in this order, and the first entry is also the client that is tested
        // again with the right code.
        std::vector<std::pair<std::string, int>> wrongTries; // client, how many
        std::string owner;
        int expected;
    };
    // Three rules meet here: five wrong tries per client, one count for a whole IPv6 /64, and
    // twenty counted tries for the code. Three strangers make 3 * 5 = 15 and the code lives; four
    // make 20 and it is dead. The IPv6 rows add up to 1 + 1 + 2 + 1 = 5. One stranger's 25 guesses
    // do not kill the code, so those past the fifth are not added to the twenty.
    const std::vector<Case> cases = {
        {"one stranger's five wrong tries", {{"198.51.100.1", 5}}, "192.0.2.10", 200},
        {"a stranger that keeps guessing past its five", {{"198.51.100.2", 25}}, "192.0.2.10", 200},
        {"three strangers, five each",
            {{"198.51.100.3", 5}, {"198.51.100.4", 5}, {"198.51.100.5", 5}}, "192.0.2.10", 200},
        {"the owner's own five wrong tries", {{"192.0.2.11", 5}}, "192.0.2.11", 400},
        {"five wrong tries from addresses of one IPv6 /64, the owner in it",
            {{"2001:db8:1:1::1", 1}, {"2001:db8:1:1::2", 1}, {"2001:db8:1:1::3", 2},
                {"2001:db8:1:1::4", 1}},
            "2001:db8:1:1::99", 400},
        {"the same, the owner in another /64",
            {{"2001:db8:2:1::1", 1}, {"2001:db8:2:1::2", 1}, {"2001:db8:2:1::3", 2},
                {"2001:db8:2:1::4", 1}},
            "2001:db8:2:2::1", 200},
        {"twenty wrong tries in all spend the code",
            {{"198.51.100.6", 5}, {"198.51.100.7", 5}, {"198.51.100.8", 5}, {"198.51.100.9", 5}},
            "192.0.2.10", 400},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string email = "owner" + std::to_string(n++) + "@example.com";
        ASSERT_EQ(via.ask(c.owner, email).status, 200);
        const std::string code = mailedCode(email);
        for (const auto& [client, tries] : c.wrongTries)
            for (int i = 0; i < tries; ++i)
                EXPECT_EQ(via.verify(client, email, wrongCode(code)).status, 400);
        // A client that used its tries is refused even with the right code.
        if (c.wrongTries.front().first != c.owner && c.wrongTries.front().second >= 5) {
            // The owner is left out because the last check covers that client, and the IPv6 rows
            // are skipped because their first address made a single try.
            EXPECT_EQ(via.verify(c.wrongTries.front().first, email, code).status, 400);
        }
        // This comes last because a successful sign-in uses the code up.
        EXPECT_EQ(via.verify(c.owner, email, code).status, c.expected);
    }
}

TEST_P(Auth, AfterStrangersSpentTheCodeItsOwnerMayAskAgainAtOnce)
{
    start({"--trusted-proxy", "127.0.0.1", "--auth-per-ip-per-minute", "1000"});
    const Proxied via{port()};
    const std::string owner = "192.0.2.10";
    ASSERT_EQ(via.ask(owner, "alice@example.com").status, 200);
    const std::string first = mailedCode("alice@example.com");
    // Four strangers with five tries each reach the twenty that spend the code, while the owner
    // has made none.
    for (int stranger = 1; stranger <= 4; ++stranger)
        for (int i = 0; i < 5; ++i)
            via.verify(
                "198.51.100." + std::to_string(stranger), "alice@example.com", wrongCode(first));
    // The right code from a client with all its tries left is refused, so it is the code that is
    // dead and not the client that is blocked.
    EXPECT_EQ(via.verify(owner, "alice@example.com", first).status, 400);
    // Spent by wrong tries: a new code at once, not in a minute.
    ASSERT_EQ(via.ask(owner, "alice@example.com").status, 200);
    const std::string second = mailedCode("alice@example.com");
    EXPECT_EQ(via.verify(owner, "alice@example.com", second).status, 200);

    // A live code is still not replaced within the minute, whoever asks.
    ASSERT_EQ(via.ask(owner, "bob@example.com").status, 200);
    // The wait belongs to the mailed address: another client asking for it is held back just like
    // the owner.
    EXPECT_EQ(via.ask("198.51.100.1", "bob@example.com").status, 429);
    EXPECT_EQ(via.ask(owner, "bob@example.com").status, 429);
}

TEST_P(Auth, DeviceNamesAreCutBetweenCharacters)
{
    start();
    auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += text;
        return out;
    };
    struct Case {
        const char* name;
        std::string sent;
        std::string stored;
    };
    // Names are cut at 100 bytes, but never inside a character. One ASCII letter and 49 two-byte
    // letters make 99 bytes, and a fiftieth would end at 101. Thirty-three three-byte signs also
    // make 99, while 25 emoji of four bytes fill the 100 exactly.
    const Case cases[] = {
        {"two-byte letters after one ASCII letter", "a" + times("я", 60), "a" + times("я", 49)},
        {"three-byte signs", times("€", 40), times("€", 33)},
        {"four-byte emoji", times("😀", 30), times("😀", 25)},
        {"ASCII", times("x", 150), times("x", 100)},
        {"a short name", "Ноутбук Алисы", "Ноутбук Алисы"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string email = "device" + std::to_string(n++) + "@example.com";
        ASSERT_EQ(requestCode(email).status, 200);
        const HttpResult r = post(port(), "/v1/auth/verify",
            "{\"email\":\"" + email + "\",\"code\":\"" + mailedCode(email) + "\",\"device_name\":\""
                + c.sent + "\"}");
        ASSERT_EQ(r.status, 200) << r.body;
        const auto stored = sql(database,
            "SELECT t.device_name FROM tokens t JOIN accounts a ON a.id = t.account_id WHERE "
            "a.email = $1",
            {email});
        // A single sign-in per address leaves a single token, so the row read below is the one
        // just made.
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0][0], c.stored);
    }
    // Bytes that are not UTF-8 are refused with the rest of the body.
    ASSERT_EQ(requestCode("bad@example.com").status, 200);
    // The byte 0xD1 opens a two-byte UTF-8 sequence, but the closing quote follows it instead of a
    // second byte.
    const HttpResult bad = post(port(), "/v1/auth/verify",
        "{\"email\":\"bad@example.com\",\"code\":\"" + mailedCode("bad@example.com")
            + "\",\"device_name\":\"\xd1\"}");
    EXPECT_EQ(bad.status, 400);
    // The refused request did not use up the code: the same one still signs in.
    EXPECT_EQ(verify("bad@example.com", mailedCode("bad@example.com")).status, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, Auth, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

// A suite of its own, since it runs on PostgreSQL alone, where two server instances count against
// one shared limit.
class SharedLimits : public ServerTest { };

TEST_P(SharedLimits, TheSignInLimitIsOneLimitAcrossInstances)
{
    const int a = start({"--auth-per-ip-per-minute", "3"}).port();
    const int b = start({"--auth-per-ip-per-minute", "3"}).port();
    // Each pair is a port and the status expected there. The fourth call is only the second one to
    // reach b, yet it gets 429, because the two calls to a count as well. Separate counters would
    // have let it through.
    const int expected[][2] = {{a, 400}, {b, 400}, {a, 400}, {b, 429}, {a, 429}};
    for (const auto& [at, status] : expected)
        EXPECT_EQ(verify("a@example.com", "123456", at).status, status) << "on port " << at;
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedLimits, ::testing::Values(Backend::postgres), backendName);

} // namespace
