/*
 * Exercises the sign-in logic without a window or a server. The test plays the caller: a begin
 * method returns what to send, or nothing if input is blank or a request is running; then the
 * outcome is reported through failed() or requestCodeSucceeded(), and finished() closes the
 * attempt. Step, error and busy state live in the LoginFlow between these calls. The code filter
 * and the wording of errors are free functions, tested through tables.
 */
#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"
#include "features/auth/login_flow.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Plain strings compare with literals and print readably when an expectation fails.
std::string s(const QString& q)
{
    return q.toStdString();
}

// The limit counts kept digits, not typed characters: "12-34-56" has eight characters and keeps
// all six digits, while "1234567" loses its last one.
TEST(LoginCodeFilter, KeepsAsciiDigitsUpToSix)
{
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

// The prefix has to open the text, so "ApiException(400): ..." stays whole. A thrown value that is
// not an exception, such as 42, gets a fixed text, and a null pointer gives an empty one.
TEST(LoginMessage, IsTheTextFormWithoutALeadingExceptionPrefix)
{
    const struct {
        std::exception_ptr error;
        const char* shown;
    } cases[] = {
        {std::make_exception_ptr(ApiException(400, "invalid code")),
            "ApiException(400): invalid code"},
        {std::make_exception_ptr(ApiException(500, "HTTP 500")), "ApiException(500): HTTP 500"},
        {std::make_exception_ptr(std::runtime_error("Exception: boom")), "boom"},
        // Only the first, leading match goes.
        {std::make_exception_ptr(std::runtime_error("Exception: Exception: x")), "Exception: x"},
        {std::make_exception_ptr(std::runtime_error("Bad Exception: x")), "Bad Exception: x"},
        {std::make_exception_ptr(TimeoutError("request timed out")), "request timed out"},
        {std::make_exception_ptr(42), "Unknown error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(loginMessage(c.error)), c.shown);
    EXPECT_EQ(s(loginMessage(nullptr)), "");
}

TEST(LoginFlow, BlankAddressOrCodeDoesNothing)
{
    LoginFlow flow;
    // Plants a message without any request, to show that a refused attempt leaves it alone.
    flow.failed("old");
    for (const char* blank : {"", "   ", "\t\n"}) {
        flow.setEmail(QString::fromUtf8(blank));
        EXPECT_EQ(flow.beginRequestCode(), std::nullopt);
        EXPECT_FALSE(flow.busy());
        EXPECT_EQ(s(flow.error()), "old"); // no message of its own, and the old one stays
    }
    flow.setEmail("a@b.c");
    // Not empty, but without a digit it counts as a blank code.
    flow.setCode(" - ");
    EXPECT_FALSE(flow.beginVerify().has_value());
    EXPECT_FALSE(flow.busy());
}

TEST(LoginFlow, RequestCodeMovesToTheCodeStepOnlyOnSuccess)
{
    LoginFlow flow;
    flow.setEmail("  Me@Example.com ");
    flow.failed("earlier");

    // Spaces around the address are dropped; its letter case is kept.
    EXPECT_EQ(flow.beginRequestCode(), QString("Me@Example.com"));
    EXPECT_TRUE(flow.busy());
    EXPECT_EQ(s(flow.error()), ""); // cleared by the attempt
    EXPECT_EQ(flow.beginRequestCode(), std::nullopt); // one request at a time
    flow.failed("ApiException(500): HTTP 500");
    flow.finished();
    EXPECT_EQ(flow.step(), LoginStep::email);
    EXPECT_EQ(s(flow.error()), "ApiException(500): HTTP 500");
    EXPECT_FALSE(flow.busy());

    // The address is still there after the failure, so a retry needs no new input.
    ASSERT_TRUE(flow.beginRequestCode());
    flow.requestCodeSucceeded();
    flow.finished();
    EXPECT_EQ(flow.step(), LoginStep::code);
    EXPECT_EQ(s(flow.error()), "");
}

TEST(LoginFlow, VerifySendsTrimmedAddressAndShortCodeUnchanged)
{
    LoginFlow flow;
    flow.setEmail(" a@b.c ");
    ASSERT_TRUE(flow.beginRequestCode());
    flow.requestCodeSucceeded();
    flow.finished();

    // Three digits are accepted here; judging the code is left to the server.
    flow.setCode("123");
    const auto v = flow.beginVerify();
    ASSERT_TRUE(v);
    EXPECT_EQ(s(v->email), "a@b.c");
    EXPECT_EQ(s(v->code), "123");
    EXPECT_FALSE(flow.beginVerify()); // busy
    flow.failed("ApiException(400): invalid code");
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

    // Refused while the code is being checked, so the reply still finds the step it belongs to.
    EXPECT_FALSE(flow.useDifferentEmail());
    EXPECT_EQ(flow.step(), LoginStep::code);

    flow.failed("x");
    flow.finished();
    // Allowed once the attempt has finished. Going back clears the message "x" but neither field.
    EXPECT_TRUE(flow.useDifferentEmail());
    EXPECT_EQ(flow.step(), LoginStep::email);
    EXPECT_EQ(s(flow.error()), "");
    EXPECT_EQ(s(flow.email()), "a@b.c");
    EXPECT_EQ(s(flow.code()), "654321");

    // A new address goes out with the next request.
    flow.setEmail("c@d.e");
    EXPECT_EQ(flow.beginRequestCode(), QString("c@d.e"));
}

} // namespace
} // namespace dravik
