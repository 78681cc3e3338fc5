// The endpoints as the app sees them: one table of exchanges, each checked for its status,
// its error text and the JSON form of its answer.
#include "server_fixture.h"

#include <fstream>

using namespace dravik::server::test;

namespace {

// Here unknown is a well-formed bearer token that was never issued, and basic is a real token sent
// under the wrong scheme.
enum class Auth { none, valid, unknown, basic };

struct Exchange {
    const char* name;
    const char* method;
    const char* path;
    Auth auth;
    std::string body;
    int status;
    const char* error; // expected "error" text (a part of it); nullptr on success
};

class Contract : public ServerTest { };

TEST_P(Contract, EveryExchangeAnswersAsTheAppExpects)
{
    const std::string feed = folder.path("appcast.xml");
    // The temporary stream is closed at the end of this statement, so the feed is complete on disk
    // before the server starts.
    std::ofstream(feed) << "<rss version=\"2.0\"><channel><title>Dravik</title></channel></rss>";
    start({"--appcast", feed});
    const Account alice = signIn("alice@example.com");

    // Some rows fix the order of the checks: a bad body with an unknown token gets 401, so the
    // token is looked at before the body. An address that never asked for a code gets the same
    // text as a wrong code. For a wrong method the error names the method that is allowed, which
    // is why those rows look for POST or GET.
    const Exchange table[] = {
        {"code for a new address", "POST", "/v1/auth/request", Auth::none,
            R"({"email":"bob@example.com"})", 200, nullptr},
        {"code for a malformed address", "POST", "/v1/auth/request", Auth::none,
            R"({"email":"not an address"})", 400, "invalid e-mail address"},
        {"code for an address with a line break", "POST", "/v1/auth/request", Auth::none,
            R"({"email":"a@b.c\r\nBcc: x@y.z"})", 400, "invalid e-mail address"},
        {"code request that is not JSON", "POST", "/v1/auth/request", Auth::none, "email=a@b.c",
            400, "not a JSON object"},
        {"wrong code", "POST", "/v1/auth/verify", Auth::none,
            R"({"email":"alice@example.com","code":"000000","device_name":"desktop"})", 400,
            "invalid code"},
        {"code for an address that never asked", "POST", "/v1/auth/verify", Auth::none,
            R"({"email":"carol@example.com","code":"123456","device_name":"desktop"})", 400,
            "invalid code"},
        {"code without an address", "POST", "/v1/auth/verify", Auth::none, R"({"code":"123456"})",
            400, "invalid code"},
        {"sync without a token", "POST", "/v1/sync", Auth::none, syncBody(0, {}), 401,
            "unauthorized"},
        {"sync with an unknown token", "POST", "/v1/sync", Auth::unknown, syncBody(0, {}), 401,
            "unauthorized"},
        {"sync with another scheme", "POST", "/v1/sync", Auth::basic, syncBody(0, {}), 401,
            "unauthorized"},
        {"sync with an unknown token and a bad body", "POST", "/v1/sync", Auth::unknown, "[]", 401,
            "unauthorized"},
        {"sync with nothing to push", "POST", "/v1/sync", Auth::valid, syncBody(0, {}), 200,
            nullptr},
        {"sync without changes", "POST", "/v1/sync", Auth::valid, R"({"cursor":0})", 200, nullptr},
        {"sync without a cursor", "POST", "/v1/sync", Auth::valid, R"({"changes":{}})", 400,
            "cursor"},
        {"sync with a negative cursor", "POST", "/v1/sync", Auth::valid, R"({"cursor":-1})", 400,
            "cursor"},
        {"sync with a fractional cursor", "POST", "/v1/sync", Auth::valid, R"({"cursor":1.5})", 400,
            "cursor"},
        {"sync that is not JSON", "POST", "/v1/sync", Auth::valid, "{", 400, "not JSON"},
        {"sync whose changes are a list", "POST", "/v1/sync", Auth::valid,
            R"({"cursor":0,"changes":[]})", 400, "changes"},
        {"sync whose table is not a list", "POST", "/v1/sync", Auth::valid,
            R"({"cursor":0,"changes":{"tags":{}}})", 400, "tags"},
        {"sync read with GET", "GET", "/v1/sync", Auth::valid, "", 405, "POST"},
        {"code asked with GET", "GET", "/v1/auth/request", Auth::none, "", 405, "POST"},
        {"an unknown path", "GET", "/v2/anything", Auth::none, "", 404, "not found"},
        {"events opened with POST", "POST", "/v1/events", Auth::valid, "", 405, "GET"},
        {"events without a token", "GET", "/v1/events", Auth::none, "", 401, "unauthorized"},
        {"events with an unknown token", "GET", "/v1/events", Auth::unknown, "", 401,
            "unauthorized"},
        {"health", "GET", "/healthz", Auth::none, "", 200, nullptr},
    };
    for (const Exchange& x : table) {
        SCOPED_TRACE(x.name);
        std::vector<std::string> headers = {"Content-Type: application/json"};
        if (x.auth == Auth::valid)
            headers.push_back("Authorization: Bearer " + alice.token);
        // As long as a real token, so it is refused for being unknown and not for its length.
        if (x.auth == Auth::unknown)
            headers.push_back("Authorization: Bearer " + std::string(64, 'a'));
        if (x.auth == Auth::basic)
            headers.push_back("Authorization: Basic " + alice.token);
        const HttpResult r = request(port(), x.method, x.path, x.body, headers);
        EXPECT_EQ(r.status, x.status) << r.body;
        // Errors have to be JSON too, the 404 and 405 answers included. Header names are looked up
        // in lower case.
        EXPECT_EQ(r.headers.at("content-type"), "application/json");
        const boost::json::value body = r.json();
        ASSERT_TRUE(body.is_object()) << r.body;
        // The expected text needs to be only a part of the message, so its wording may grow around
        // it. A success must have no error member at all.
        if (x.error) {
            EXPECT_NE(r.error().find(x.error), std::string::npos) << r.body;
        } else {
            EXPECT_FALSE(body.as_object().contains("error")) << r.body;
        }
    }
}

TEST_P(Contract, SignInAnswersTokenAccountAndWhetherItIsNew)
{
    start();
    // Spaces around the address and mixed case are sent on purpose; the code is then looked up
    // under the plain form.
    const HttpResult asked = requestCode(" Alice@Example.COM ");
    ASSERT_EQ(asked.status, 200);
    // Matching is by the trimmed address in lower case.
    const std::string code = mailedCode("alice@example.com");
    ASSERT_EQ(code.size(), 6u);
    const HttpResult first = verify("ALICE@example.com", code);
    ASSERT_EQ(first.status, 200) << first.body;
    const boost::json::value v = first.json();
    const auto& o = v.as_object();
    EXPECT_EQ(o.at("token").as_string().size(), 64u); // 256 bits
    // The first sign-in makes the account, so it is reported as new.
    EXPECT_TRUE(o.at("created").as_bool());

    sql(database, "DELETE FROM code_sends"); // the next code at once
    const Account again = signIn("alice@example.com");
    // The second sign-in finds the same account but gets a token of its own, so devices can be
    // revoked one by one.
    EXPECT_EQ(again.id, std::string(o.at("account_id").as_string()));
    EXPECT_NE(again.token, std::string(o.at("token").as_string()));
    const HttpResult second = verify("alice@example.com", "000000");
    EXPECT_EQ(second.status, 400);
}

TEST_P(Contract, SyncAnswersEveryTableAndTheCursor)
{
    start();
    const Account a = signIn("alice@example.com");
    const HttpResult r
        = sync(a.token, syncBody(0, {expenseRow(1, 1000)}, {tagRow(2, 1000)}, {wishRow(3, 1000)}));
    ASSERT_EQ(r.status, 200) << r.body;
    const boost::json::value v = r.json();
    const auto& o = v.as_object();
    // The cursor counts across the tables: one expense, one tag and one wish pushed from cursor 0
    // bring it to 3.
    EXPECT_EQ(o.at("cursor").as_int64(), 3);
    EXPECT_EQ(rowsOf(r, "expenses").size(), 1u);
    EXPECT_EQ(rowsOf(r, "tags").size(), 1u);
    EXPECT_EQ(rowsOf(r, "wishlist").size(), 1u);
    // Rows come back in the app's own form, every member present.
    EXPECT_EQ(boost::json::serialize(rowsOf(r, "expenses").begin()->second),
        boost::json::serialize(boost::json::parse(expenseRow(1, 1000))));
    // Comparing the serialized text makes the order of the members count, and not just their
    // values.
    EXPECT_EQ(boost::json::serialize(rowsOf(r, "wishlist").begin()->second),
        boost::json::serialize(boost::json::parse(wishRow(3, 1000))));
}

TEST_P(Contract, OptionalMembersTakeTheirDefaultsAndIntegersStayExact)
{
    start();
    const Account a = signIn("alice@example.com");
    // The amount is the smallest 64-bit integer, and 9007199254740993 is 2^53 + 1, which a double
    // would round to 9007199254740992. A pass through floating point anywhere on the way would
    // show. Note, recurrence, tag and the deleted flag are left out to see their defaults.
    const std::string sparse = "{\"id\":\"" + uuid(1)
        + "\",\"title\":\"t\",\"amount_minor\":-9223372036854775808,\"currency\":\"USD\","
          "\"spent_on\":\"2024-02-29\",\"updated_at_ms\":9007199254740993,\"extra\":1}";
    const HttpResult r = sync(a.token, syncBody(0, {sparse}));
    ASSERT_EQ(r.status, 200) << r.body;
    const boost::json::object row = rowsOf(r, "expenses").at(uuid(1));
    EXPECT_EQ(row.at("amount_minor").as_int64(), INT64_MIN);
    EXPECT_EQ(row.at("updated_at_ms").as_int64(), 9007199254740993);
    EXPECT_EQ(row.at("note").as_string(), "");
    EXPECT_EQ(row.at("recurrence").as_string(), "none");
    // A missing tag or end date comes back as an explicit null, while a missing note comes back as
    // an empty string.
    EXPECT_TRUE(row.at("tag_id").is_null());
    EXPECT_TRUE(row.at("recurrence_until").is_null());
    EXPECT_FALSE(row.at("deleted").as_bool());
    // Members the server does not know are dropped and not echoed.
    EXPECT_FALSE(row.contains("extra"));
}

TEST_P(Contract, AppcastIsServedFromItsFileAndMissingWithoutOne)
{
    const std::string feed = folder.path("appcast.xml");
    const std::string text = "<rss version=\"2.0\"><channel><item>0.2.0</item></channel></rss>";
    std::ofstream(feed) << text;
    start({"--appcast", feed});
    const HttpResult served = request(port(), "GET", "/appcast.xml");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, text);
    // Unlike the other endpoints checked here, the feed is sent as XML, byte for byte as it stands
    // in the file.
    EXPECT_NE(served.headers.at("content-type").find("xml"), std::string::npos);

    // Started again without the option, the server has no feed to offer and answers 404.
    start();
    EXPECT_EQ(request(port(), "GET", "/appcast.xml").status, 404);
}

// Both backends have to give the same answers, so the whole contract runs on each of them.
INSTANTIATE_TEST_SUITE_P(
    Backends, Contract, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
