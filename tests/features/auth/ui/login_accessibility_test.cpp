/*
 * Walks the sign-in screen in English and Russian as a screen reader would, finding and pressing
 * controls by their accessible name and role. LoginScene supplies the window and the scripted
 * server, and AccessibleTree reads the window anew for each check. Each round goes from the email
 * step to the code step and back, with a press during an open request in between. Answers are
 * queued before the press that needs them.
 */
#include "login_scene.h"

#include "support/accessible_tree.h"
#include "support/async.h"
#include "support/settle.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// Names of one step's controls: (name, role).
using Controls = std::vector<std::pair<QString, QAccessible::Role>>;

// Each step read through the accessibility interface shows its own controls, named, and
// none of the other step's; the steps are walked by pressing controls found by name.
TEST(LoginAccessibility, EachStepReadsOnlyItsOwnNamedControlsInBothLanguages)
{
    // Comes before the scenes are built, so that accessibility is on when their windows and
    // controls appear.
    AccessibleTree::activate();
    // The order inside the lists matters: the walk below presses email[1], code[1], code[2] and
    // code[3] by position.
    struct Case {
        const char* language;
        Controls email;
        Controls code;
    };
    const Case cases[] = {
        {"en",
            {{"Email", QAccessible::EditableText}, {"Get code", QAccessible::Button},
                {"Continue without signing in", QAccessible::Button}},
            {{"Code from email", QAccessible::EditableText}, {"Sign in", QAccessible::Button},
                {"Use a different email", QAccessible::Button},
                {"Send code again", QAccessible::Button}}},
        {"ru",
            {{"Email", QAccessible::EditableText}, {"Получить код", QAccessible::Button},
                {"Продолжить без входа", QAccessible::Button}},
            {{"Код из письма", QAccessible::EditableText}, {"Войти", QAccessible::Button},
                {"Другой email", QAccessible::Button},
                {"Отправить код снова", QAccessible::Button}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LoginScene scene(600, 900, true, QString::fromLatin1(c.language));
        // The tree is built inside the lambda, so it shows the window as it is at the call. One
        // control of each hidden pair being present fails the check, and the dump is printed with
        // the failure to show what was read.
        auto expectStep = [&](const Controls& shown, const Controls& hidden) {
            const AccessibleTree t(scene.window());
            const std::string dump = t.dump().toStdString();
            EXPECT_EQ(t.faults().join("\n").toStdString(), "") << dump;
            for (const auto& [name, role] : shown)
                EXPECT_NE(t.one(name, role), nullptr) << name.toStdString() << dump;
            for (const auto& [name, role] : hidden)
                EXPECT_TRUE(t.named(name, role).isEmpty()) << name.toStdString() << dump;
        };
        test::settle(scene.db());
        expectStep(c.email, c.code);

        // One answer for the request for a code; it must be queued before the button is pressed.
        scene.server().enqueue(200, "{}");
        scene.type("emailField", "a@b.c");
        ASSERT_TRUE(AccessibleTree::press(
            AccessibleTree(scene.window()).one(c.email[1].first, c.email[1].second)));
        ASSERT_TRUE(waitUntil([&] { return scene.model("step").toInt() == 1; }));
        test::settle(scene.db()); // motion off: the cross-fade is over as it starts
        // Only the first two email controls are expected to be gone. The third, the button to
        // continue without signing in, is left out, so this check says nothing about it on the
        // code step.
        expectStep(c.code, {c.email[0], c.email[1]});

        // While a request is under way a press does nothing.
        scene.type("codeField", "123456");
        // The answer is held back, which keeps the request started by "Send code again" open and
        // the screen busy during the next press.
        scene.server().enqueueHold();
        ASSERT_TRUE(AccessibleTree::press(
            AccessibleTree(scene.window()).one(c.code[3].first, c.code[3].second)));
        ASSERT_TRUE(waitUntil([&] { return scene.server().held().size() == 1; }));
        // Taken once the held request has arrived, so it is already counted and a higher number
        // later can only come from the second press.
        const qsizetype sent = scene.server().requests().size();
        // The press is expected to report true although nothing comes of it, so the number of
        // requests is what decides.
        ASSERT_TRUE(AccessibleTree::press(
            AccessibleTree(scene.window()).one(c.code[1].first, c.code[1].second)));
        // Gives a wrongly started request time to reach the server before the count is compared.
        test::settle(scene.db());
        EXPECT_EQ(scene.server().requests().size(), sent);
        // The request has to end before the next press, because the way back to the email step is
        // closed while the flow is busy.
        scene.server().held()[0]->respond(200, "{}");
        ASSERT_TRUE(waitUntil([&] { return !scene.model("busy").toBool(); }));

        ASSERT_TRUE(AccessibleTree::press(
            AccessibleTree(scene.window()).one(c.code[2].first, c.code[2].second)));
        ASSERT_TRUE(waitUntil([&] { return scene.model("step").toInt() == 0; }));
        test::settle(scene.db());
        // The full email list is checked again, which proves that the code controls leave the tree
        // on the way back and not just before the first visit.
        expectStep(c.email, c.code);
    }
}

} // namespace
} // namespace dravik::test
