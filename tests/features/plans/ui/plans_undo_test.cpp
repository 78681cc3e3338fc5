// A purchase taken back from the message bar: the plan is open again and the expense it made
// is gone, both at once.

#include "plans_scene.h"

#include "support/accessible_tree.h"
#include "support/async.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Buys a plan through its accessible button and the sheet, then presses Undo in the message bar
// and reads both tables back.
TEST(PlansUndo, APurchaseIsRecordedAndTheBarsUndoTakesItBack)
{
    test::AccessibleTree::activate();
    test::PlansScene scene;
    await(scene.db().upsertWishlistItem(test::plan("a", "Lamp", 300000, 2, false)));
    ASSERT_TRUE(scene.press(QStringLiteral("Mark “Lamp” as purchased"), QAccessible::Button));
    ASSERT_TRUE(scene.sheet(QStringLiteral("purchaseSheet")));
    // The click puts the focus in the amount field, so Enter is tried from there and not from the
    // save button.
    scene.click(scene.shown("purchaseAmountField"));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheetsClosed());
    // Read once, with no wait: the expense must already be stored by the time the sheet has
    // closed.
    ASSERT_EQ(await(scene.db().allExpensesOnce()).size(), 1);

    ASSERT_TRUE(waitUntil([&] {
        return scene.tree().one(QStringLiteral("Purchase recorded"), QAccessible::AlertMessage);
    })) << scene.tree().dump().toStdString();
    ASSERT_TRUE(scene.press(QStringLiteral("Undo"), QAccessible::Button));
    ASSERT_TRUE(waitUntil([&] { return await(scene.db().allExpensesOnce()).isEmpty(); }));
    // Also read without a wait, straight after the expense has gone, so an undo that reopened the
    // plan in a later step could fail here.
    const QList<WishlistItem> plans = await(scene.db().wishlistByIdsOnce({QStringLiteral("a")}));
    ASSERT_EQ(plans.size(), 1);
    EXPECT_FALSE(plans.front().purchased);
    EXPECT_TRUE(plans.front().pending);
    EXPECT_TRUE(scene.waitShown(QStringLiteral("undoBar"), false));
}

} // namespace
} // namespace dravik
