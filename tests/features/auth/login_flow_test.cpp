/*
 * Checks the sign-in logic without a window or a server: the code filter, the address check, the
 * mapping from exceptions to failures and their sentences, and the state object LoginFlow. The
 * tests play the caller's part: a begin call hands out what to send and marks the flow busy, then
 * failed or requestCodeSucceeded records the outcome, and finished ends the busy state. The begin
 * calls return an empty optional when nothing may be sent, so the tests read both the returned
 * value and the state left behind.
 */
#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"
#include "features/auth/login_flow.h"
#include "l10n/app_localizations.h"
#include "platform/credential_store.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Comparing as std::string lets a failed expectation print readable text instead of a dump of the
// QString object.
std::string s(const QString& q)
{
    return q.toStdString();
}

TEST(LoginCodeFilter, KeepsAsciiDigitsUpToSix)
{
    // Separators are dropped before the limit of six applies, so "12-34-56" gives all six digits,
    // while "1234567" loses its seventh. The last two rows hold characters that Unicode also
    // counts as digits, so a filter built on QChar::isDigit would fail here.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"123456", "123456"}, {"12-34-56", "123456"}, {" 1 2 3 4 5 6 ", "123456"},
        {"1234567", "123456"}, {"12a3", "123"}, {"abc", ""}, {"", ""},
        {"١٢٣٤", ""}, // Arabic-Indic digits are not the server's digits
        {"１２３", ""}, // nor are full-width ones
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(filterLoginCode(QString::fromUtf8(c.typed))), c.kept) << c.typed;
}

TEST(LoginError, TellsWhatWentWrongAndKeepsWhatTheServerSaidAsTheDetail)
{
    using K = LoginFailure;
    // The request matters for status 400: the same status means a wrong code while verifying and
    // an invalid address while asking for a code. The two 429 rows show the same kind for both
    // requests.
    const auto code = LoginRequest::requestCode;
    const auto verify = LoginRequest::verify;
    const struct {
        std::exception_ptr error;
        LoginRequest request;
        LoginFailure kind;
        const char* detail;
    } cases[] = {
        {std::make_exception_ptr(ApiException(400, "invalid code")), verify, K::wrongCode,
            "invalid code"},
        {std::make_exception_ptr(ApiException(400, "invalid e-mail address")), code,
            K::invalidEmail, "invalid e-mail address"},
        {std::make_exception_ptr(ApiException(429, "too many sign-in requests")), verify,
            K::tooManyAttempts, "too many sign-in requests"},
        {std::make_exception_ptr(ApiException(429, "a code was sent less than a minute ago")), code,
            K::tooManyAttempts, "a code was sent less than a minute ago"},
        {std::make_exception_ptr(ApiException(500, "HTTP 500")), verify, K::server, "HTTP 500"},
        {std::make_exception_ptr(ApiException(503, "the code could not be sent")), code, K::server,
            "the code could not be sent"},
        {std::make_exception_ptr(ApiException(404, "HTTP 404")), code, K::server, "HTTP 404"},
        {std::make_exception_ptr(TimeoutError("request timed out")), code, K::timeout,
            "request timed out"},
        {std::make_exception_ptr(NetworkError("Connection refused")), verify, K::network,
            "Connection refused"},
        {std::make_exception_ptr(UrlFormatError("not a URL")), code, K::serverAddress, "not a URL"},
        {std::make_exception_ptr(ResponseFormatError("token missing")), verify, K::server,
            "token missing"},
        {std::make_exception_ptr(CredentialStoreError("Reading the credential store failed: "
                                                      "locked")),
            verify, K::keychain, "Reading the credential store failed: locked"},
        {std::make_exception_ptr(std::runtime_error("boom")), verify, K::other, "boom"},
        {std::make_exception_ptr(42), verify, K::other, ""},
    };
    // The last row throws an int, which has no message to keep, so its detail is empty. The row
    // above it shows that an ordinary std::exception still hands over its what() text.
    for (const auto& c : cases) {
        const LoginError e = loginError(c.error, c.request);
        EXPECT_EQ(e.kind, c.kind) << c.detail;
        EXPECT_EQ(s(e.detail), c.detail);
    }
    // A null exception_ptr means no failure and must give the default LoginError, not the kind
    // "other".
    EXPECT_EQ(loginError(nullptr, verify), LoginError{});
}

TEST(LoginError, EveryFailureHasItsOwnSentenceInBothLanguages)
{
    using K = LoginFailure;
    // A new LoginFailure value has to be added to this list by hand, or its sentence goes
    // unchecked.
    const K kinds[] = {K::invalidEmail, K::wrongCode, K::tooManyAttempts, K::network, K::timeout,
        K::server, K::serverAddress, K::keychain, K::other};
    for (const char* language : {"en", "ru"}) {
        const AppLocalizations& texts = lookupAppLocalizations(language);
        // The list starts afresh for each language, so two failures may not share a sentence
        // within a language, while equal texts across languages would pass.
        QStringList seen;
        for (K kind : kinds) {
            const QString text = loginErrorText(kind, texts);
            EXPECT_FALSE(text.isEmpty()) << language << int(kind);
            EXPECT_FALSE(text.contains("Exception")) << s(text);
            EXPECT_FALSE(seen.contains(text)) << s(text);
            seen.append(text);
        }
        // The value none stands for no error, so it has no sentence and is kept out of the list
        // above.
        EXPECT_EQ(loginErrorText(K::none, texts), "");
    }
    EXPECT_EQ(s(loginErrorText(K::wrongCode, lookupAppLocalizations("en"))),
        "Wrong code. Check the e-mail and try again.");
    EXPECT_EQ(s(loginErrorText(K::wrongCode, lookupAppLocalizations("ru"))),
        "Неверный код. Проверьте письмо и попробуйте ещё раз.");
}

TEST(LoginEmail, TheServersRuleDecidesWhatIsAnAddress)
{
    // Spaces around the address and capitals are accepted, but a space inside is not. The domain
    // needs no dot, as "a@b" shows, yet it may not begin or end with one.
    const struct {
        const char* typed;
        bool address;
    } cases[] = {
        {"me@example.com", true},
        {"  Me@Example.COM ", true},
        {"a@b", true},
        {"me", false},
        {"@example.com", false},
        {"me@", false},
        {"me@.com", false},
        {"me@example.", false},
        {"a@b@c", false},
        {"me @example.com", false},
        {"me@exa<mple.com", false},
        {"\"me\"@example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlausibleEmail(QString::fromUtf8(c.typed)), c.address) << c.typed;
}

TEST(LoginFlow, AnAddressOfTheWrongFormIsToldAndNotSent)
{
    LoginFlow flow;
    // The text is not blank but has no @, so the attempt ends in an error and never becomes busy.
    // A blank field, tested next, leaves the error alone instead.
    flow.setEmail("me.example.com");
    EXPECT_EQ(flow.beginRequestCode(), std::nullopt);
    EXPECT_FALSE(flow.busy());
    EXPECT_EQ(flow.error().kind, LoginFailure::invalidEmail);
    flow.setEmail("me@example.com");
    EXPECT_EQ(flow.beginRequestCode(), QString("me@example.com"));
    EXPECT_EQ(flow.error(), LoginError{}); // cleared by the attempt
}

TEST(LoginFlow, BlankAddressOrCodeDoesNothing)
{
    LoginFlow flow;
    // An error is planted first, since with an empty one the test could not tell "left alone" from
    // "cleared".
    const LoginError old{LoginFailure::network, "old"};
    flow.failed(old);
    for (const char* blank : {"", "   ", "\t\n"}) {
        flow.setEmail(QString::fromUtf8(blank));
        EXPECT_EQ(flow.beginRequestCode(), std::nullopt);
        EXPECT_FALSE(flow.busy());
        EXPECT_EQ(flow.error(), old); // no message of its own, and the old one stays
    }
    flow.setEmail("a@b.c");
    // No digit is left of this text after filtering, so it counts as a blank code even though the
    // field was typed into.
    flow.setCode(" - ");
    EXPECT_FALSE(flow.beginVerify().has_value());
    EXPECT_FALSE(flow.busy());
}

TEST(LoginFlow, RequestCodeMovesToTheCodeStepOnlyOnSuccess)
{
    LoginFlow flow;
    flow.setEmail("  Me@Example.com ");
    // Planted without a request under way, so that the next begin call has something to clear.
    flow.failed({LoginFailure::network, "earlier"});

    EXPECT_EQ(flow.beginRequestCode(), QString("Me@Example.com"));
    EXPECT_TRUE(flow.busy());
    EXPECT_EQ(flow.error(), LoginError{}); // cleared by the attempt
    EXPECT_EQ(flow.beginRequestCode(), std::nullopt); // one request at a time
    const LoginError failure{LoginFailure::server, "HTTP 500"};
    // The outcome is recorded first and finished comes after it. finished must drop only the busy
    // state: the error has to survive it, or the screen would have nothing to show.
    flow.failed(failure);
    flow.finished();
    EXPECT_EQ(flow.step(), LoginStep::email);
    EXPECT_EQ(flow.error(), failure);
    EXPECT_FALSE(flow.busy());

    // The same flow can try again after a failure. ASSERT is used because the calls below only
    // make sense once a request has begun.
    ASSERT_TRUE(flow.beginRequestCode());
    flow.requestCodeSucceeded();
    flow.finished();
    EXPECT_EQ(flow.step(), LoginStep::code);
    EXPECT_EQ(flow.error(), LoginError{});
}

TEST(LoginFlow, VerifySendsTrimmedAddressAndShortCodeUnchanged)
{
    LoginFlow flow;
    // The spaces stay in the field's text and must be gone from what beginVerify returns.
    flow.setEmail(" a@b.c ");
    ASSERT_TRUE(flow.beginRequestCode());
    flow.requestCodeSucceeded();
    flow.finished();

    // Three digits are fewer than the filter's limit of six, but the flow does not judge the
    // length: a short code is sent and the server decides.
    flow.setCode("123");
    const auto v = flow.beginVerify();
    ASSERT_TRUE(v);
    EXPECT_EQ(s(v->email), "a@b.c");
    EXPECT_EQ(s(v->code), "123");
    EXPECT_FALSE(flow.beginVerify()); // busy
    // A rejected code keeps the step and the field, so the user can correct it instead of typing
    // it anew.
    flow.failed({LoginFailure::wrongCode, "invalid code"});
    flow.finished();
    EXPECT_EQ(flow.step(), LoginStep::code);
    EXPECT_EQ(s(flow.code()), "123"); // the code stays in the field
}

TEST(LoginFlow, DifferentEmailGoesBackKeepingBothFieldsButNotWhileBusy)
{
    LoginFlow flow;
    flow.setEmail("a@b.c");
    ASSERT_TRUE(flow.beginRequestCode());
    flow.requestCodeSucceeded();
    flow.finished();
    flow.setCode("654321");
    ASSERT_TRUE(flow.beginVerify());

    // The verify request is still open here. Going back now would let its result arrive on the
    // wrong step, so the call returns false and changes nothing.
    EXPECT_FALSE(flow.useDifferentEmail());
    EXPECT_EQ(flow.step(), LoginStep::code);

    // Ending the request with a failure also leaves an error behind, which the successful step
    // back must clear.
    flow.failed({LoginFailure::other, "x"});
    flow.finished();
    EXPECT_TRUE(flow.useDifferentEmail());
    EXPECT_EQ(flow.step(), LoginStep::email);
    EXPECT_EQ(flow.error(), LoginError{});
    EXPECT_EQ(s(flow.email()), "a@b.c");
    EXPECT_EQ(s(flow.code()), "654321");

    // A new address goes out with the next request.
    flow.setEmail("c@d.e");
    // The flow must read the address at each attempt and not reuse the one sent earlier.
    EXPECT_EQ(flow.beginRequestCode(), QString("c@d.e"));
}

} // namespace
} // namespace dravik
