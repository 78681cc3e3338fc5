/*
 * Tests the settings page by keyboard alone: which item has the focus, whether its ring shows, and
 * where the focus is left when a save dialog closes. Keys go to the scene's window, and the
 * outcome is read from the focused item, the stored preferences and the depth of the page stack.
 */
#include "settings_scene.h"

#include "features/settings/save_file_dialog_node.h"
#include "support/async.h"

#include <QPointer>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::AccessibleTree;
using test::SettingsScene;
using test::waitUntil;

class SettingsKeyboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AccessibleTree::activate(); }

    // Climbs from the focused item through its parents, so a control also counts as focused when
    // the focus is on a part inside it. Null when the focus is elsewhere or nowhere.
    static QQuickItem* focusedIn(const SettingsScene& s, const QString& name)
    {
        for (QQuickItem* i = s.window()->activeFocusItem(); i; i = i->parentItem())
            if (i->objectName() == name)
                return i;
        return nullptr;
    }
    // Looks at direct children only; a control without a ring counts as not showing one.
    static bool ringShown(QQuickItem* control)
    {
        for (QQuickItem* child : control->childItems())
            if (child->objectName() == QLatin1String("focusRing"))
                return child->isVisible();
        return false;
    }
};

// The language selector is one Tab stop, its chosen segment; the arrows choose the
// neighbours and the ring goes with them.
TEST_F(SettingsKeyboard, TheArrowsChooseTheLanguageFromItsSegment)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    // A QPointer turns null if the item is deleted, which lets the test check later that switching
    // the language kept the same segment.
    QPointer<QQuickItem> segment;
    // Tabs until the segment has the focus. The limit of 40 makes an unreachable segment fail the
    // test instead of looping forever.
    for (int i = 0; i < 40 && !(segment = focusedIn(s, QStringLiteral("segment-system"))); ++i)
        s.key(Qt::Key_Tab);
    ASSERT_TRUE(segment);
    EXPECT_TRUE(ringShown(segment));
    s.key(Qt::Key_Right);
    ASSERT_TRUE(
        waitUntil([&] { return s.services().preferences->values.value("app.locale") == "ru"; }));
    QQuickItem* russian = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (russian = focusedIn(s, "segment-ru")) != nullptr; }));
    EXPECT_TRUE(ringShown(russian));
    ASSERT_TRUE(segment) << "the relabelled segments are the same items";
    EXPECT_FALSE(ringShown(segment));
    // Going back to the system language removes the stored key; it does not store another value.
    s.key(Qt::Key_Left);
    EXPECT_TRUE(
        waitUntil([&] { return !s.services().preferences->values.contains("app.locale"); }));
}

// The real save dialog closing leaves the keyboard on the page: Escape closes Settings.
TEST_F(SettingsKeyboard, EscapeStillClosesThePageAfterTheSaveDialog)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    QQuickItem* from = s.shown("exportButton");
    ASSERT_NE(from, nullptr);
    s.focus(from);
    // The dialog the app uses, not the fake one that the scene hands to its session.
    QuickSaveFileDialog real;
    QCoro::Task<std::optional<QString>> asked = real.askSavePath("dravik-finance-x.csv", from);
    QObject* dialog = nullptr;
    // The dialog appears among the children of the item passed in, and is known here only by its
    // class name.
    ASSERT_TRUE(waitUntil([&] {
        for (QObject* child : from->children())
            if (QByteArray(child->metaObject()->className()).contains("FileDialog"))
                dialog = child;
        return dialog && dialog->property("visible").toBool();
    }));
    // The dialog may be gone once it has answered.
    const QPointer<QObject> shown = dialog;
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_EQ(test::await(std::move(asked)), std::nullopt);
    // The keyboard is back on the page once the dialog has gone.
    ASSERT_TRUE(waitUntil([&] {
        return (!shown || !shown->property("visible").toBool()) && s.window()->activeFocusItem()
            && s.window()->activeFocusItem()->isVisible();
    }));
    s.key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }))
        << "focus on "
        << (s.window()->activeFocusItem() ? s.window()->activeFocusItem()->metaObject()->className()
                                          : "nothing");
}

} // namespace
} // namespace dravik
