/*
 * Drives the application shell through its accessibility tree: controls are found by their spoken
 * names and pressed, and the outcome is read from the shell's own properties. One table repeats
 * the same walk for a wide and a narrow window in English and Russian: the sections, Settings and
 * back, then the add button. The tree is built anew after each press, because a press can change
 * what is on offer.
 */
#include "scene.h"

#include "app/tallo_app_state.h"
#include "support/accessible_tree.h"
#include "support/async.h"

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// The shell read and driven through the accessibility interface alone, as a screen reader
// does.
class ShellAccessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        AccessibleTree::activate();
        Scene::setSystemLanguages(QStringList{"en-US"});
    }
    // The language list outlives any single scene, so it is cleared here or it would carry over
    // into later tests.
    void TearDown() override { Scene::setSystemLanguages(std::nullopt); }
};

TEST_F(ShellAccessibility, SectionsAndTheirExtrasAreNamedAndPressableInBothLanguages)
{
    struct Case {
        int width;
        const char* language;
        QStringList sections;
        QString settings; // the rail's only
        QString back;
        QString add; // the bottom bar layout's only
    };
    const QStringList en{"Feed", "Calendar", "Plans", "Stats"};
    const QStringList ru{"Лента", "Календарь", "Планы", "Статистика"};
    const Case cases[] = {
        {1280, "en", en, "Settings", "Back", "Add expense"},
        {1280, "ru", ru, "Настройки", "Назад", "Новая трата"},
        {600, "en", en, "Settings", "Back", "Add expense"},
        {600, "ru", ru, "Настройки", "Назад", "Новая трата"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.language);
        Scene s(Entry::home, QString::fromLatin1(c.language), {c.width, 860});
        QObject* shell = s.find("appShell");
        ASSERT_NE(shell, nullptr);
        {
            const AccessibleTree t(s.window());
            // No faults join to an empty string, so a failure prints the faults themselves,
            // followed by the whole tree.
            EXPECT_EQ(t.faults().join("\n").toStdString(), "") << t.dump().toStdString();
        }
        // Backwards, so that every press changes the section; one() also proves that the
        // hidden layout's copy is not in the tree.
        for (int i = 3; i >= 0; --i) {
            ASSERT_TRUE(AccessibleTree::press(
                AccessibleTree(s.window()).one(c.sections[i], QAccessible::Button)))
                << c.sections[i].toStdString() << AccessibleTree(s.window()).dump().toStdString();
            // The page shown may lag behind the press, so it is waited for; by then currentIndex
            // must agree with it.
            EXPECT_TRUE(waitUntil([&] { return shell->property("shownIndex").toInt() == i; }));
            EXPECT_EQ(shell->property("currentIndex").toInt(), i);
            QAccessibleInterface* shown
                = AccessibleTree(s.window()).one(c.sections[i], QAccessible::Button);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->state().selected);
        }
        // Settings in both layouts: the rail's gear, the bottom bar's last button.
        ASSERT_TRUE(
            AccessibleTree::press(AccessibleTree(s.window()).one(c.settings, QAccessible::Button)));
        QObject* pages = s.find("pages");
        // Depth 2 is Settings on top of the shell, depth 1 the shell alone. Waiting for busy to
        // end as well keeps the next press from landing in the middle of a page change.
        const auto settled = [&](int depth) {
            return pages->property("depth").toInt() == depth && !pages->property("busy").toBool();
        };
        EXPECT_TRUE(waitUntil([&] { return settled(2); }));
        ASSERT_TRUE(AccessibleTree::press(AccessibleTree(s.window()).one(c.back)));
        EXPECT_TRUE(waitUntil([&] { return settled(1); }));
        const AccessibleTree t(s.window());
        // From 720 up the rail layout is expected, without an add button: 1280 must find none,
        // while 600 presses it and waits for the sheet.
        if (c.width >= 720) {
            EXPECT_TRUE(t.named(c.add).isEmpty());
        } else {
            ASSERT_TRUE(AccessibleTree::press(t.one(c.add, QAccessible::Button)));
            EXPECT_TRUE(waitUntil([&] { return s.find("appSheet") != nullptr; }));
        }
    }
}

} // namespace
} // namespace dravik::test
