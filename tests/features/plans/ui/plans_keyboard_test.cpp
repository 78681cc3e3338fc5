/*
 * Drives the plans section through key events sent to a real shell window, then judges the result
 * by the focus, the open sheet's model and the rows in the store. A test builds its own
 * PlansScene, and where it needs tiles it writes rows first and waits for them to show. From there
 * tabTo moves the focus to a named control, Enter or Delete acts on it, and scene.sheet or a
 * polled store read shows the effect. The waits matter, because a key press can return before the
 * sheet, the focus or the write has caught up.
 */
#include "plans_scene.h"

#include "support/async.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::AccessibleTree;
using test::await;
using test::waitUntil;

// The plans section by keyboard alone: its tiles as Tab stops, and the keyboard still in the
// shell after a plan bought in its sheet has left its list.
class PlansKeyboard : public ::testing::Test {
protected:
    // Runs ahead of the test body, so accessibility is on before a PlansScene opens its window.
    void SetUp() override { AccessibleTree::activate(); }

    // Climbs from the focused item through its parents, so a tile also counts as focused when the
    // focus sits in something inside it. The result is the named ancestor, not the focused item
    // itself, and null when the window has no focused item.
    static QQuickItem* focusedIn(const test::PlansScene& scene, const QString& name)
    {
        for (QQuickItem* i = scene.window()->activeFocusItem(); i; i = i->parentItem())
            if (i->objectName() == name)
                return i;
        return nullptr;
    }
    static QQuickItem* tabTo(const test::PlansScene& scene, const QString& name)
    {
        // Looks before each press, so a control that already holds the focus costs no key and one
        // up to 39 presses away is found. The limit keeps a control missing from the Tab order
        // from sending the loop round forever; the caller then gets null.
        for (int i = 0; i < 40; ++i) {
            if (QQuickItem* item = focusedIn(scene, name))
                return item;
            QTest::keyClick(scene.window(), Qt::Key_Tab);
        }
        return nullptr;
    }
    static bool ringShown(QQuickItem* control)
    {
        // Only direct children are searched, and a control without a ring counts as one whose ring
        // is hidden.
        for (QQuickItem* child : control->childItems())
            if (child->objectName() == QLatin1String("focusRing"))
                return child->isVisible();
        return false;
    }
    // The monthly recurrence is what makes this expense a payment tile. Its day, 20 March 2026, is
    // five days after the scene's clock, and 50000 minor units are 500 roubles.
    static ExpensesCompanion monthlyRule(const QString& id, const QString& title)
    {
        ExpensesCompanion c;
        c.id = id;
        c.title = title;
        c.note = QString();
        c.amountMinor = 50000;
        c.currency = QStringLiteral("RUB");
        c.tagId = std::optional<QString>();
        c.spentOn = QStringLiteral("2026-03-20");
        c.recurrence = QStringLiteral("monthly");
        c.recurrenceUntil = std::optional<QString>();
        return c;
    }
};

TEST_F(PlansKeyboard, CtrlNStillWorksAfterAPurchaseTookThePlanOutOfItsList)
{
    test::PlansScene scene;
    await(scene.db().upsertWishlistItem(test::plan("p-1", "Lamp", 100000, 2)));
    ASSERT_TRUE(scene.waitShown(QStringLiteral("checkCircle")));
    // The circle, reached by Tab and pressed with Enter, opens the purchase sheet.
    QQuickItem* circle = tabTo(scene, QStringLiteral("checkCircle"));
    ASSERT_TRUE(circle);
    EXPECT_TRUE(ringShown(circle));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheet(QStringLiteral("purchaseSheet")));
    // Enter acts on whatever holds the focus, so the save button must have it before the next key
    // is sent.
    ASSERT_TRUE(tabTo(scene, QStringLiteral("purchaseSaveButton")));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheetsClosed());
    // An exact count of one relies on the seeded store bringing no expenses of its own.
    ASSERT_TRUE(waitUntil([&] { return await(scene.db().allExpensesOnce()).size() == 1; }));

    // The circle has gone with its tile; the shell's shortcuts work without a click.
    ASSERT_TRUE(waitUntil([&] { return scene.shown("checkCircle") == nullptr; }));
    // Sent only once the circle that had the focus is gone, and with no click in between, since a
    // click could put the focus back and hide a lost keyboard.
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(scene.sheet(QStringLiteral("quickAddSheet")));
}

TEST_F(PlansKeyboard, EnterOpensAndDeleteDeletesPlanAndPaymentTiles)
{
    test::PlansScene scene;
    await(scene.db().upsertWishlistItem(test::plan("p-1", "Lamp", 100000, 2)));
    await(scene.db().upsertExpense(monthlyRule("r-1", "Rent")));
    ASSERT_TRUE(scene.waitShown(QStringLiteral("wishTile")));
    ASSERT_TRUE(scene.waitShown(QStringLiteral("ruleTile")));

    QQuickItem* rule = tabTo(scene, QStringLiteral("ruleTile"));
    ASSERT_TRUE(rule);
    EXPECT_TRUE(ringShown(rule));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    QObject* quick = scene.sheet(QStringLiteral("quickAddSheet"));
    ASSERT_TRUE(quick);
    // Tells the sheet opened on the existing payment from the same sheet opened empty for a new
    // expense.
    EXPECT_TRUE(quick->property("isEdit").toBool());
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(scene.sheetsClosed());
    // Closing the sheet must give the focus back to the tile that opened it. Delete goes to the
    // focused item, so pressing it earlier could miss the tile.
    ASSERT_TRUE(waitUntil([&] { return rule->hasActiveFocus(); }));
    QTest::keyClick(scene.window(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] {
        // Deleting only marks the row, so it is still found by its id and the flag is what tells.
        const QList<Expense> rows = await(scene.db().expensesByIdsOnce({"r-1"}));
        return rows.size() == 1 && rows[0].deleted;
    }));

    QQuickItem* tile = tabTo(scene, QStringLiteral("wishTile"));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(ringShown(tile));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    QObject* form = scene.sheet(QStringLiteral("addPlanSheet"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->property("title").toString(), "Lamp");
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(scene.sheetsClosed());
    ASSERT_TRUE(waitUntil([&] { return tile->hasActiveFocus(); }));
    QTest::keyClick(scene.window(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] {
        // A plan missing from this list keeps the wait going, so the test passes only on a row
        // that is there and marked deleted.
        for (const WishlistItem& w : await(scene.db().pendingWishlist()))
            if (w.id == QLatin1String("p-1"))
                return w.deleted;
        return false;
    }));
}

TEST_F(PlansKeyboard, PrioritiesReadAsRadioButtonsWithTheChosenOneChecked)
{
    test::PlansScene scene;
    ASSERT_TRUE(scene.press(QStringLiteral("Plan"), QAccessible::Button));
    QObject* form = scene.sheet(QStringLiteral("addPlanSheet"));
    ASSERT_TRUE(form);
    EXPECT_EQ(scene.tree().named(QStringLiteral("Add plan"), QAccessible::Dialog).size(), 1);
    // Gives no value when there is no such radio button, so a missing button fails against true
    // and against false alike instead of passing as unchecked.
    const auto checked = [&](const char* name) {
        QAccessibleInterface* i
            = scene.tree().one(QString::fromUtf8(name), QAccessible::RadioButton);
        return i ? std::optional<bool>(i->state().checked) : std::nullopt;
    };
    EXPECT_EQ(checked("Should do"), std::optional<bool>(true)) << scene.tree().dump().toStdString();
    EXPECT_EQ(checked("Must do"), std::optional<bool>(false));
    // Set on the sheet's model and not by a press, which checks that the buttons follow the model.
    // The old choice must lose its mark as the new one gains it.
    form->setProperty("priority", 1);
    EXPECT_EQ(checked("Must do"), std::optional<bool>(true));
    EXPECT_EQ(checked("Should do"), std::optional<bool>(false));
}

} // namespace
} // namespace dravik
