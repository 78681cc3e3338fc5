/*
 * Tests the sign-in screen from key press to stored token, against a server whose answers each
 * test queues in the order the requests will come. The usual path is an address, a code request,
 * the code step, a verify request, the first sync and then the completion callback, which shows up
 * in the scene's log. Held answers freeze a request so that the busy screen can be examined.
 * Results are read from four sides: the QML objects, the model, the recorded requests and the
 * stored secrets.
 */
#include "login_scene.h"

#include "support/async.h"
#include "support/settle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// The token is looked for again in the credential store and in the sync request's Authorization
// header.
constexpr auto kVerified = R"({"token":"tok-1","account_id":"a1","created":false})";
// No changes, but a cursor of 7, which the sign-in test finds in the database as proof that the
// sync's answer was applied.
constexpr auto kEmptySync = R"({"changes":null,"cursor":7})";

// A body that is not a JSON object gives an empty object, so a comparison of its values fails
// instead of crashing.
QJsonObject bodyOf(const RecordedRequest& r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// A missing object gives a text of its own, so it cannot pass for a control whose text is empty.
std::string text(const QObject* o, const char* property = "text")
{
    return o ? o->property(property).toString().toStdString() : "<missing>";
}

// Enters the address and gets to the code step against the scripted server.
void reachCodeStep(LoginScene& scene, const QString& email)
{
    // Uses up one queued answer and leaves one recorded request, so after the first call the
    // verify request has index 1. An ASSERT that fails in here only returns from this helper; the
    // calling test goes on.
    scene.server().enqueue(200, "{}");
    scene.type("emailField", email);
    scene.click("getCodeButton");
    ASSERT_TRUE(waitUntil([&] { return scene.model("step").toInt() == 1; }));
    ASSERT_FALSE(scene.model("busy").toBool());
}

// The code step is made after the screen is drawn, not on the way to it, and is there, hidden,
// before anyone asks for a code.
TEST(LoginScreen, TheCodeStepIsMadeAfterTheFirstFrameAndHiddenUntilNeeded)
{
    LoginScene scene;
    ASSERT_TRUE(waitUntil([&] { return scene.find("codeField") != nullptr; }));
    // The pointer is kept to show later that the step was merely made visible and not built a
    // second time.
    QObject* step = scene.find("codeStep");
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->property("visible").toBool());
    EXPECT_EQ(scene.server().requests().size(), 0);

    reachCodeStep(scene, "ann@example.com");
    EXPECT_EQ(scene.find("codeStep"), step); // the same one, not made again
    EXPECT_TRUE(step->property("visible").toBool());
    EXPECT_FALSE(scene.find("emailStep")->property("visible").toBool());
    // Focus is waited for because it can arrive after the step has changed.
    ASSERT_TRUE(
        waitUntil([&] { return scene.find("codeField")->property("activeFocus").toBool(); }));
}

TEST(LoginScreen, SignsInRunsTheFirstSyncThenCallsTheCallback)
{
    LoginScene scene;
    // The spaces around the address must not reach the server, while its capitals are sent and
    // shown as typed.
    reachCodeStep(scene, "  Ann@Example.com ");
    ASSERT_EQ(scene.server().requests().size(), 1);
    EXPECT_EQ(scene.server().requests()[0].target, "/v1/auth/request");
    EXPECT_EQ(bodyOf(scene.server().requests()[0]).value("email").toString(), "Ann@Example.com");
    EXPECT_EQ(text(scene.find("loginExplanation")), "We sent a 6-digit code to Ann@Example.com");

    // The code check is held to look at the busy screen.
    scene.server().enqueueHold();
    // Queued behind the held answer, so it serves the request after the verify call, which is the
    // first sync.
    scene.server().enqueue(200, kEmptySync);
    scene.type("codeField", "123456");
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scene.server().held().size() == 1; }));
    EXPECT_TRUE(scene.model("busy").toBool());
    EXPECT_EQ(text(scene.find("signInButton")), "…");
    // While busy, all four buttons are disabled, the one that skips signing in included.
    for (const char* button :
        {"signInButton", "useDifferentEmailButton", "sendCodeAgainButton", "continueWithoutSignIn"})
        EXPECT_FALSE(scene.find(button)->property("enabled").toBool()) << button;
    // The callback must wait for the sign-in, so nothing is logged while the code is still being
    // checked.
    EXPECT_EQ(scene.log(), "");

    const RecordedRequest verify = scene.server().held()[0]->request();
    EXPECT_EQ(verify.target, "/v1/auth/verify");
    EXPECT_EQ(bodyOf(verify).value("email").toString(), "Ann@Example.com");
    EXPECT_EQ(bodyOf(verify).value("code").toString(), "123456");
    scene.server().held()[0]->respond(200, kVerified);

    // The log is the last thing to change on this path, so once it reads "F" the count, the token
    // and the database can be checked without further waiting.
    ASSERT_TRUE(waitUntil([&] { return scene.log() == "F"; }));
    EXPECT_EQ(scene.firstSyncs(), 1);
    // Index 0 asked for the code, 1 verified it and 2 is the sync, which already carries the token
    // from the answer to 1.
    ASSERT_EQ(scene.server().requests().size(), 3);
    EXPECT_EQ(scene.server().requests()[2].target, "/v1/sync");
    EXPECT_EQ(scene.server().requests()[2].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(scene.secrets().secrets.value("sync.token"), "tok-1");
    EXPECT_EQ(await(scene.db().getValue("sync.email")), QString("ann@example.com"));
    // The first sync moved the cursor on.
    EXPECT_EQ(await(scene.db().getValue("sync.cursor")), QString("7"));
    EXPECT_FALSE(scene.model("busy").toBool());
}

TEST(LoginScreen, FailedFirstSyncStillSignsIn)
{
    LoginScene scene;
    reachCodeStep(scene, "a@b.c");
    scene.server().enqueue(200, kVerified);
    // Answers the first sync, after the verify call has succeeded. By then the token is stored, so
    // the user counts as signed in and the callback still reports "F".
    scene.server().enqueue(500, "oops", "text/plain");
    scene.type("codeField", "111111");
    QTest::keyClick(scene.window(), Qt::Key_Return); // Enter in the code field
    ASSERT_TRUE(waitUntil([&] { return !scene.log().isEmpty(); }));
    // The failure belongs to the sync status, not to this screen.
    EXPECT_EQ(scene.log(), "F");
    EXPECT_EQ(scene.secrets().secrets.value("sync.token"), "tok-1");
}

TEST(LoginScreen, RejectedCodeShowsTheErrorAndKeepsTheCode)
{
    LoginScene scene;
    reachCodeStep(scene, "a@b.c");
    scene.server().enqueue(400, R"({"error":"invalid code"})");
    scene.type("codeField", "999");
    scene.click("signInButton"); // motion off: no cross-fade to wait for
    ASSERT_TRUE(waitUntil([&] { return !scene.model("error").toString().isEmpty(); }));

    // The kind of failure picks the sentence, and the server's words appear only in the detail
    // line below it.
    EXPECT_EQ(text(scene.find("loginError")), "Wrong code. Check the e-mail and try again.");
    EXPECT_TRUE(scene.find("loginError")->property("visible").toBool());
    // The server's own words stay, as a detail.
    EXPECT_EQ(text(scene.find("loginErrorDetail")), "invalid code");
    EXPECT_TRUE(scene.find("loginErrorDetail")->property("visible").toBool());
    // A short code goes out unchanged.
    EXPECT_EQ(bodyOf(scene.server().requests()[1]).value("code").toString(), "999");
    EXPECT_EQ(scene.model("step").toInt(), 1);
    // Code, step and button text are back as before the attempt, so the user can correct the code
    // and press again at once.
    EXPECT_EQ(text(scene.find("codeField")), "999");
    EXPECT_EQ(text(scene.find("signInButton")), "Sign in");
    // A rejected code must leave no trace: no stored secret, no first sync and no callback.
    EXPECT_TRUE(scene.secrets().secrets.isEmpty());
    EXPECT_EQ(scene.firstSyncs(), 0);
    EXPECT_EQ(scene.log(), "");
}

TEST(LoginScreen, FailedCodeRequestStaysOnTheEmailStep)
{
    LoginScene scene;
    // The body is plain text and not a JSON error, so the detail falls back to the status, "HTTP
    // 500", and "down" is not shown.
    scene.server().enqueue(500, "down", "text/plain");
    scene.type("emailField", "a@b.c");
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !scene.model("error").toString().isEmpty(); }));
    EXPECT_EQ(text(scene.find("loginError")),
        "The server could not handle the request. Try again later.");
    EXPECT_EQ(text(scene.find("loginErrorDetail")), "HTTP 500");
    EXPECT_EQ(scene.model("step").toInt(), 0);
    EXPECT_EQ(text(scene.find("getCodeButton")), "Get code");

    // The next attempt clears the message.
    scene.server().enqueueHold();
    scene.click("getCodeButton");
    ASSERT_TRUE(waitUntil([&] { return scene.server().held().size() == 1; }));
    // Checked while the request is held open, which shows that starting the attempt clears the
    // message, not its result.
    EXPECT_EQ(scene.model("error").toString(), "");
    EXPECT_FALSE(scene.find("loginError")->property("visible").toBool());
    EXPECT_FALSE(scene.find("loginErrorDetail")->property("visible").toBool());
    // Ends the held request without a proper answer. The wait lets the screen finish with it
    // before the scene is taken down.
    scene.server().closeHeld();
    ASSERT_TRUE(waitUntil([&] { return !scene.model("busy").toBool(); }));
}

TEST(LoginScreen, BlankAddressSendsNothing)
{
    LoginScene scene;
    scene.type("emailField", "   ");
    scene.click("getCodeButton");
    // Both ways of sending are tried, the button and the Enter key.
    QTest::keyClick(scene.window(), Qt::Key_Return);
    // There is no event to wait for when nothing should happen, so pending work is run out before
    // the checks.
    test::settle(scene.db());
    EXPECT_TRUE(scene.server().requests().isEmpty());
    EXPECT_FALSE(scene.model("busy").toBool());
    EXPECT_EQ(scene.model("error").toString(), "");
}

TEST(LoginScreen, AnAddressOfTheWrongFormIsToldWithoutAskingTheServer)
{
    LoginScene scene;
    scene.type("emailField", "ann.example.com");
    scene.click("getCodeButton");
    ASSERT_TRUE(waitUntil([&] { return !scene.model("error").toString().isEmpty(); }));
    EXPECT_EQ(text(scene.find("loginError")), "Not a valid e-mail address");
    // The address was judged on this side, so there are no server words and the detail line stays
    // hidden.
    EXPECT_FALSE(scene.find("loginErrorDetail")->property("visible").toBool());
    EXPECT_TRUE(scene.server().requests().isEmpty());
    EXPECT_EQ(scene.model("step").toInt(), 0);
    EXPECT_FALSE(scene.model("busy").toBool());
}

// A refusing password store is reported while the code is still good: the server is not asked,
// so the same code works once the store is unlocked.
TEST(LoginScreen, APasswordStoreThatRefusesIsToldBeforeTheCodeIsSpent)
{
    LoginScene scene;
    reachCodeStep(scene, "a@b.c");
    // Set after the code step is reached, so the refusal hits the verify attempt and not the
    // request for a code.
    scene.secrets().fail = true;
    scene.type("codeField", "123456");
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !scene.model("error").toString().isEmpty(); }));
    EXPECT_EQ(text(scene.find("loginError")),
        "The system password store refused to keep the sign-in. Unlock it and try again.");
    EXPECT_EQ(scene.server().requests().size(), 1); // the code request alone
    EXPECT_EQ(scene.model("step").toInt(), 1);

    scene.secrets().fail = false;
    scene.server().enqueue(200, kVerified);
    scene.server().enqueue(200, kEmptySync);
    // Nothing is typed again: the code is still in the field and the field still has focus, so
    // Enter alone repeats the attempt.
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return scene.log() == "F"; }));
    EXPECT_EQ(scene.secrets().secrets.value("sync.token"), "tok-1");
}

TEST(LoginScreen, CodeFieldKeepsDigitsOnlyAndSixAtMost)
{
    LoginScene scene;
    reachCodeStep(scene, "a@b.c");
    // Eight characters are pasted and six digits remain, so the limit must count digits after
    // filtering; cutting to six characters first would leave "1234".
    scene.paste("codeField", "12-34 56");
    EXPECT_EQ(text(scene.find("codeField")), "123456");
    scene.type("codeField", "7");
    EXPECT_EQ(text(scene.find("codeField")), "123456");
    // The field and the model must agree, since the code that is sent comes from the model.
    EXPECT_EQ(scene.model("code").toString(), "123456");

    // With all text selected, the first key replaces the old code. Then "4" stays, "a" is dropped
    // and "2" follows, which gives "42".
    QMetaObject::invokeMethod(scene.find("codeField"), "selectAll");
    scene.type("codeField", "4a2");
    EXPECT_EQ(text(scene.find("codeField")), "42");
}

TEST(LoginScreen, DifferentEmailGoesBackAndSendAgainUsesTheNewAddress)
{
    LoginScene scene;
    reachCodeStep(scene, "old@b.c");
    scene.type("codeField", "12");

    scene.server().enqueue(400, R"({"error":"invalid code"})");
    QTest::keyClick(scene.window(), Qt::Key_Return); // Enter in the code field
    ASSERT_TRUE(waitUntil([&] { return !scene.model("error").toString().isEmpty(); }));
    // The error line comes in below the buttons and moves them: laid out, it stands under them.
    ASSERT_TRUE(waitUntil([&] {
        auto* line = qobject_cast<QQuickItem*>(scene.find("loginError"));
        auto* button = qobject_cast<QQuickItem*>(scene.find("useDifferentEmailButton"));
        // Compares in window coordinates: the top of the error line must be at or below the bottom
        // edge of the button. Until then the button may still move and the click would land beside
        // it.
        return line && button && line->isVisible() && line->height() > 0
            && line->mapToScene(QPointF()).y()
            >= button->mapToScene(QPointF(0, button->height())).y();
    }));

    scene.click("useDifferentEmailButton");
    EXPECT_EQ(scene.model("step").toInt(), 0);
    EXPECT_EQ(scene.model("error").toString(), "");
    EXPECT_EQ(text(scene.find("emailField")), "old@b.c"); // kept

    // reachCodeStep types at the cursor, so without the selection the new address would be added
    // to the old one.
    QMetaObject::invokeMethod(scene.find("emailField"), "selectAll");
    reachCodeStep(scene, "new@b.c");
    EXPECT_EQ(text(scene.find("codeField")), "12"); // kept too

    scene.server().enqueue(200, "{}");
    scene.click("sendCodeAgainButton");
    // Four requests by now: the code for the old address, the rejected verify, the code for the
    // new address and this repeat at index 3.
    ASSERT_TRUE(waitUntil([&] { return scene.server().requests().size() == 4; }));
    ASSERT_TRUE(waitUntil([&] { return !scene.model("busy").toBool(); }));
    EXPECT_EQ(scene.server().requests()[3].target, "/v1/auth/request");
    EXPECT_EQ(bodyOf(scene.server().requests()[3]).value("email").toString(), "new@b.c");
    // Sending again is a request for a code made from the code step, and its success must leave
    // the user there.
    EXPECT_EQ(scene.model("step").toInt(), 1);
}

TEST(LoginScreen, SkipCallsTheCallbackWithoutAnyRequest)
{
    LoginScene scene;
    scene.click("continueWithoutSignIn");
    // Needs no wait, because click settles the scene before it returns and skipping involves no
    // request.
    EXPECT_EQ(scene.log(), "S");
    EXPECT_TRUE(scene.server().requests().isEmpty());
}

TEST(LoginScreen, WithoutTheSkipFlagThereIsNoSkipButton)
{
    LoginScene scene(600, 900, false);
    // The button still exists and is merely invisible, so the test reads its visible property
    // instead of expecting find to return null.
    EXPECT_FALSE(scene.find("continueWithoutSignIn")->property("visible").toBool());
}

TEST(LoginScreen, SignInCompletesAfterTheScreenWentButCallsNothing)
{
    LoginScene scene;
    reachCodeStep(scene, "a@b.c");
    scene.server().enqueueHold();
    // Queued now because the sync follows the verify answer by itself, with the screen already
    // gone.
    scene.server().enqueue(200, kEmptySync);
    scene.type("codeField", "123456");
    QTest::keyClick(scene.window(), Qt::Key_Return); // Enter in the code field
    ASSERT_TRUE(waitUntil([&] { return scene.server().held().size() == 1; }));

    // Closed while the verify request is open. The sign-in must not depend on the screen's
    // objects: the token is still stored and the sync still runs.
    scene.closeScreen();
    scene.server().held()[0]->respond(200, kVerified);
    ASSERT_TRUE(waitUntil([&] { return scene.firstSyncs() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return scene.server().requests().size() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return scene.secrets().secrets.value("sync.token") == "tok-1"; }));
    // Lets a late callback happen before the log is checked; "F" here would mean that a closed
    // screen was still called.
    test::settle(scene.db());
    EXPECT_EQ(scene.log(), "");
}

TEST(LoginScreen, SpeaksRussian)
{
    LoginScene scene(1280, 860, true, QStringLiteral("ru"));
    EXPECT_EQ(text(scene.find("loginTitle")), "Вход");
    EXPECT_EQ(text(scene.find("getCodeButton")), "Получить код");
    reachCodeStep(scene, "a@b.c");
    EXPECT_EQ(text(scene.find("loginExplanation")), "Код из 6 цифр отправлен на a@b.c");
    EXPECT_EQ(text(scene.find("sendCodeAgainButton")), "Отправить код снова");

    // Answers the verify request, so the limit on attempts is reported on the code step. The
    // sentence is Russian, while the detail stays in the server's own words.
    scene.server().enqueue(429, R"({"error":"too many sign-in requests; try again in a minute"})");
    scene.type("codeField", "123456");
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !scene.model("error").toString().isEmpty(); }));
    EXPECT_EQ(text(scene.find("loginError")),
        "Слишком много попыток: подождите минуту и запросите новый код");
    EXPECT_EQ(
        text(scene.find("loginErrorDetail")), "too many sign-in requests; try again in a minute");
}

} // namespace
} // namespace dravik::test
