/*
 * Drives the whole plans screen as a user would, by key, pointer and accessible name, and checks
 * both what is shown and what is stored. Each test builds its own `PlansScene`, puts plans into
 * its database or types them in, and waits for the screen to follow. Sheets and the date picker
 * open and close over time, so a test waits for one to be open before using it and to be gone
 * before it goes on. Controls are found by object name or by the name a screen reader gets, and
 * form values are read as properties of the open sheet.
 */
#include "plans_scene.h"

#include "features/plans/wishlist_model.h"

#include "core/utils/money.h"
#include "support/async.h"
#include "support/language.h"
#include "support/settle.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::AccessibleTree;
using test::await;
using test::waitUntil;

// Used in failure messages to show where the keys were going: the class of the focused item, then
// the object names from it up through its parents. An unnamed parent leaves a gap between two
// slashes.
std::string focusName(const test::PlansScene& scene)
{
    const QQuickItem* item = scene.window()->activeFocusItem();
    if (!item)
        return "nothing";
    std::string out = item->metaObject()->className();
    for (const QObject* o = item; o; o = o->parent())
        out += " / " + o->objectName().toStdString();
    return out;
}

class PlansFlow : public ::testing::Test {
protected:
    // Runs before any scene is built, since the tests press and find controls through the
    // accessible tree.
    void SetUp() override { AccessibleTree::activate(); }

    static QList<WishlistItem> plans(test::PlansScene& scene)
    {
        return await(scene.db().pendingWishlist());
    }
    static bool named(const test::PlansScene& scene, const QString& name)
    {
        return !scene.tree().named(name).isEmpty();
    }
};

TEST_F(PlansFlow, PlanByKeyboardAndPointerThenBuyItThenAddAPayment)
{
    test::PlansScene scene;

    // "Plan": the sheet opens with the title field focused.
    ASSERT_TRUE(scene.press(QStringLiteral("Plan"), QAccessible::Button));
    QObject* form = scene.sheet(QStringLiteral("addPlanSheet"));
    ASSERT_TRUE(form);
    // Typed text goes to whichever field has the focus, so the title must have it before the first
    // letter.
    ASSERT_TRUE(
        waitUntil([&] { return scene.shown("planTitleField")->property("activeFocus").toBool(); }));
    scene.type(QStringLiteral("Headphones"));
    QTest::keyClick(scene.window(), Qt::Key_Tab);
    EXPECT_TRUE(scene.shown("planAmountField")->property("activeFocus").toBool());
    scene.type(QStringLiteral("12 990x")); // the letter is dropped
    EXPECT_EQ(form->property("amount").toString(), QStringLiteral("12 990"));

    scene.click(scene.shown("priorityChip1"));
    EXPECT_EQ(form->property("priority").toInt(), 1);
    scene.click(scene.shown("planDateButton"));
    QQuickItem* day = nullptr;
    // The assignment inside the condition keeps the item for the click below. The day can be found
    // while the picker is still opening, so the next wait holds the click back until it is open.
    ASSERT_TRUE(waitUntil([&] { return (day = scene.shown("day-2026-03-20")) != nullptr; }));
    ASSERT_TRUE(scene.waitOpened(QStringLiteral("datePicker")));
    scene.click(day);
    EXPECT_EQ(form->property("plannedOn").toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(form->property("dateLabel").toString(), QStringLiteral("20 March"));

    // Enter on a choice saves the sheet (on a push button, such as the date's, it presses
    // that button).
    ASSERT_TRUE(scene.waitOpened(QStringLiteral("datePicker"), false));
    // Puts the focus back on a choice after the picker has closed. The chip was chosen already,
    // and clicking it again doesn't clear it: the priority stays 1.
    scene.click(scene.shown("priorityChip1"));
    EXPECT_EQ(form->property("priority").toInt(), 1);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheetsClosed()) << "focus on " << focusName(scene);
    QList<WishlistItem> stored = plans(scene);
    ASSERT_EQ(stored.size(), 1);
    // A copy, because `stored` is filled again after the purchase.
    const WishlistItem headphones = stored.front();
    EXPECT_EQ(headphones.title, QStringLiteral("Headphones"));
    EXPECT_EQ(headphones.amountMinor, 1299000);
    EXPECT_EQ(headphones.priority, 1);
    EXPECT_EQ(headphones.plannedOn, std::optional<QString>("2026-03-20"));

    // Listed under "Must do" with its total line.
    const QString amount = Money::format(1299000, Currency::rub);
    // With one plan in the section, its total equals the plan's own amount, so both names end in
    // the same text.
    ASSERT_TRUE(waitUntil([&] {
        return named(scene, QStringLiteral("Headphones, 20 March, ") + amount)
            && named(scene, QStringLiteral("Must do: ") + amount);
    })) << scene.tree().dump().toStdString();
    QQuickItem* section = scene.shown("prioritySection1");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->property("count").toInt(), 1);

    // The circle opens the purchase sheet; the plan's amount is there, not focused.
    ASSERT_TRUE(scene.press(QStringLiteral("Mark “Headphones” as purchased"), QAccessible::Button));
    QObject* purchase = scene.sheet(QStringLiteral("purchaseSheet"));
    ASSERT_TRUE(purchase);
    QQuickItem* paid = scene.shown("purchaseAmountField");
    // The whole sum 1299000 is filled in without decimals or spaces, as "12990", unlike the "12
    // 990" typed earlier.
    EXPECT_EQ(paid->property("text").toString(), QStringLiteral("12990"));
    EXPECT_FALSE(paid->property("activeFocus").toBool());
    scene.click(paid);
    // Selects the amount filled in, so that typing replaces it: 11500 becomes an expense of
    // 1150000 instead of digits added to 12990.
    QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
    scene.type(QStringLiteral("11500"));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheetsClosed())
        << "amount " << purchase->property("amount").toString().toStdString() << ", title "
        << purchase->property("title").toString().toStdString() << ", focus on " << focusName(scene)
        << ", expenses " << await(scene.db().allExpensesOnce()).size() << ", open "
        << scene.shown("purchaseSheet") << " " << scene.shown("addPlanSheet");

    const auto expenses = await(scene.db().allExpensesOnce());
    ASSERT_EQ(expenses.size(), 1);
    EXPECT_EQ(expenses.front().amountMinor, 1150000);
    EXPECT_EQ(expenses.front().spentOn, test::PlansScene::kToday);
    stored = plans(scene);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.front().purchased);
    // The price paid goes into the expense only. The plan already had an amount, so it keeps
    // 1299000.
    EXPECT_EQ(stored.front().amountMinor, 1299000);

    // The plan moves to "Purchased", folded; its total is gone.
    ASSERT_TRUE(waitUntil([&] { return named(scene, QStringLiteral("Purchased · 1")); }));
    EXPECT_FALSE(named(scene, QStringLiteral("Must do: ") + amount));
    // The section is no longer shown once its only open plan has been bought.
    EXPECT_FALSE(scene.shown("prioritySection1"));

    // "Payment": the quick-add sheet, set to monthly.
    ASSERT_TRUE(scene.press(QStringLiteral("Payment"), QAccessible::Button));
    QObject* quickAdd = scene.sheet(QStringLiteral("quickAddSheet"));
    ASSERT_TRUE(quickAdd);
    EXPECT_EQ(quickAdd->property("recurrence").toString(), QStringLiteral("monthly"));
    // Leaves the sheet without adding a payment; what matters here is that it opened with the
    // monthly setting.
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(scene.sheetsClosed());

    // The feed shows the expense on today's card.
    scene.showSection(0);
    const QString paidText = Money::format(1150000, Currency::rub);
    EXPECT_TRUE(waitUntil([&] {
        // Compares just the start of each name, the title and the sum paid, so the row may say
        // more after them.
        for (QAccessibleInterface* i : scene.tree().all())
            if (i->text(QAccessible::Name).startsWith(QStringLiteral("Headphones, ") + paidText))
                return true;
        return false;
    })) << scene.tree().dump().toStdString();
}

TEST_F(PlansFlow, DoubleEnterStoresOnePlan)
{
    test::PlansScene scene;
    ASSERT_TRUE(scene.press(QStringLiteral("Plan"), QAccessible::Button));
    ASSERT_TRUE(scene.sheet(QStringLiteral("addPlanSheet")));
    scene.type(QStringLiteral("Lamp"));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    // Sent with no wait after the first Enter, so it arrives before the sheet has had time to
    // close.
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheetsClosed());
    // A second plan would be written after the sheet has gone, so the count is taken only once the
    // database has come to rest.
    test::settle(scene.db());
    EXPECT_EQ(plans(scene).size(), 1);
}

// Tab walks to "Plan" and through the sheet to its day; the picker moves by arrow keys.
TEST_F(PlansFlow, APlanWithADayByKeyboardAlone)
{
    test::PlansScene scene;
    // Presses Tab until the named control has the focus, and gives up after 30 tries. The check
    // comes before the key, so a control that has the focus already is not left.
    const auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 30; ++i) {
            const QQuickItem* focus = scene.window()->activeFocusItem();
            // The focus may be on an item inside the named control, so its parents count too.
            for (const QObject* o = focus; o; o = o->parent())
                if (o->objectName() == name)
                    return true;
            QTest::keyClick(scene.window(), Qt::Key_Tab);
        }
        return false;
    };
    ASSERT_TRUE(tabTo(QStringLiteral("addPlanButton"))) << focusName(scene);
    QTest::keyClick(scene.window(), Qt::Key_Space);
    QObject* form = scene.sheet(QStringLiteral("addPlanSheet"));
    ASSERT_TRUE(form);
    scene.type(QStringLiteral("Kettle"));
    ASSERT_TRUE(tabTo(QStringLiteral("planDateButton"))) << focusName(scene);
    QTest::keyClick(scene.window(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return scene.shown("day-2026-03-15") != nullptr; }));
    ASSERT_TRUE(scene.waitOpened(QStringLiteral("datePicker")));
    // From today, Sunday 15 March: a week on, two days back, a month on.
    QTest::keyClick(scene.window(), Qt::Key_Down);
    // The chosen day goes from 15 to 22 March with Down, then to 21 and 20 with the two Lefts.
    // Page Down keeps the day and moves to 20 April, and Enter takes it.
    QTest::keyClick(scene.window(), Qt::Key_Left);
    QTest::keyClick(scene.window(), Qt::Key_Left);
    QTest::keyClick(scene.window(), Qt::Key_PageDown);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->property("plannedOn").toString() == "2026-04-20"; }))
        << form->property("plannedOn").toString().toStdString();
    // Until the picker has gone, Tab would not yet move through the sheet below it.
    ASSERT_TRUE(scene.waitOpened(QStringLiteral("datePicker"), false));
    // Enter on the focused Save presses it.
    ASSERT_TRUE(tabTo(QStringLiteral("planSaveButton"))) << focusName(scene);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(scene.sheetsClosed()) << "focus on " << focusName(scene);
    const QList<WishlistItem> stored = plans(scene);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.front().title, QStringLiteral("Kettle"));
    EXPECT_EQ(stored.front().plannedOn, std::optional<QString>("2026-04-20"));
}

// The sheets' components are made once and kept; a garbage collection between two opens
// must not take them (it once did, and "Plan" and "Payment" then did nothing).
TEST_F(PlansFlow, EverySheetStillOpensAfterAGarbageCollection)
{
    test::PlansScene scene;
    // The purchase sheet can only be opened from a plan, so one has to be on the list.
    await(scene.db().upsertWishlistItem(
        test::plan(QStringLiteral("p1"), QStringLiteral("Lamp"), 100000, 1)));
    QQmlEngine* engine = qmlEngine(scene.window());
    ASSERT_TRUE(engine);
    const struct {
        const char* button;
        const char* sheet;
    } opens[] = {
        {"Plan", "addPlanSheet"},
        {"Payment", "quickAddSheet"},
        {"Mark “Lamp” as purchased", "purchaseSheet"},
    };
    // The first round makes the components and ends with a collection; the second shows that they
    // outlived it.
    for (int round = 0; round < 2; ++round) {
        for (const auto& open : opens) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << open.button);
            ASSERT_TRUE(scene.press(QString::fromUtf8(open.button), QAccessible::Button));
            ASSERT_TRUE(scene.sheet(QString::fromUtf8(open.sheet)));
            // Closes the sheet without saving, so "Lamp" is still not purchased and its button is
            // there in the second round.
            QTest::keyClick(scene.window(), Qt::Key_Escape);
            ASSERT_TRUE(scene.sheetsClosed());
        }
        engine->collectGarbage();
        // Objects released with `deleteLater` normally go when control returns to the event loop.
        // This deletes them now, so that anything wrongly collected is really gone before the next
        // round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PlansFlow, PurchasedCircleIsInertAndItsCardTooButTheListUnfolds)
{
    test::PlansScene scene;
    await(scene.db().upsertWishlistItem(test::plan("b", "Kettle", 300000, 2, true)));
    ASSERT_TRUE(waitUntil([&] { return named(scene, QStringLiteral("Purchased · 1")); }));
    EXPECT_FALSE(scene.shown("wishTile")) << "folded at first";

    scene.click(scene.shown("purchasedToggle"));
    QQuickItem* circle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (circle = scene.shown("checkCircle")) != nullptr; }));
    ASSERT_TRUE(scene.waitStill(circle)); // the unfolded rows laid out where they stay
    scene.click(circle);
    scene.click(scene.shown("wishTitle"));
    // Gives a sheet or a write that the two clicks might have started time to appear; checked at
    // once, the absence would prove little.
    test::settle(scene.db());
    EXPECT_FALSE(scene.shown("purchaseSheet"));
    EXPECT_FALSE(scene.shown("addPlanSheet"));
    // Nor does a screen reader's press.
    scene.press(QStringLiteral("Purchased"), QAccessible::CheckBox);
    // The result of the press is left unchecked, because only its effect counts: no sheet opens
    // and no expense is stored.
    test::settle(scene.db());
    EXPECT_FALSE(scene.shown("purchaseSheet"));
    EXPECT_TRUE(await(scene.db().allExpensesOnce()).isEmpty());
}

// The titles of the plan tiles the screen has made and shows.
QStringList madeTiles(test::PlansScene& scene)
{
    QStringList titles;
    // Walks the visual tree level by level from the window's content. It follows `childItems`,
    // since an item's visual parent need not be its QObject parent. A tile counts if it exists and
    // is visible, even when it lies outside the part scrolled into view.
    QList<QQuickItem*> pending{scene.window()->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == QLatin1String("wishTile") && item->isVisible())
            titles << item->property("title").toString();
        pending += item->childItems();
    }
    return titles;
}

TEST_F(PlansFlow, ALongListMakesTheTilesInViewAndTheRestAsItScrolls)
{
    constexpr int kPlans = 120;
    for (const int width : {800, 1280}) {
        SCOPED_TRACE(width);
        test::PlansScene scene(width);
        // Spreads the plans evenly, 40 to each priority. Numbers are padded to three digits, "Plan
        // 000" to "Plan 119", so each title is unique.
        for (int i = 0; i < kPlans; ++i)
            await(scene.db().upsertWishlistItem(test::plan(QStringLiteral("p%1").arg(i),
                QStringLiteral("Plan %1").arg(i, 3, 10, QLatin1Char('0')), 1000 + i, 1 + i % 3)));
        // Takes the screen's own model, so that the count waited for and the last row belong to
        // the list being shown.
        auto* model = qobject_cast<WishlistModel*>(
            scene.shown("wishlistScreen")->property("model").value<QObject*>());
        ASSERT_TRUE(model);
        ASSERT_TRUE(waitUntil([&] { return model->openCount() == kPlans; }));
        // The section's entry: after it, a tile the list makes shows without one.
        ASSERT_TRUE(waitUntil(
            [&] { return !scene.shown("wishlistScreen")->property("entering").toBool(); }));

        const QStringList made = madeTiles(scene);
        // Loose bounds, because the number of tiles depends on their height and on the width: more
        // than 3 shows that the list is filled, and fewer than 60 that it doesn't build all 120.
        EXPECT_GT(made.size(), 3);
        EXPECT_LT(made.size(), kPlans / 2);
        // "Nice to have" is the last section, so its last row is the one furthest from the top.
        const QString last = model->niceModel()->rows().back().title;
        EXPECT_FALSE(made.contains(last));

        // Scrolled to its end, the last plan's tile is made and shown at full strength.
        QQuickItem* list = scene.shown("plansList");
        ASSERT_TRUE(list);
        // The largest scroll offset is the content's height less the height in view, which brings
        // the bottom of the list into sight.
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        ASSERT_TRUE(waitUntil([&] { return madeTiles(scene).contains(last); }))
            << madeTiles(scene).join(' ').toStdString();
        for (QQuickItem* tile :
            scene.window()->contentItem()->findChildren<QQuickItem*>("wishTile")) {
            if (tile->property("title").toString() == last) {
                // Motion is off, so the fade would be over already: its trigger tells.
                EXPECT_FALSE(tile->property("enters").toBool())
                    << "a tile made by scrolling does not fade in";
                EXPECT_EQ(tile->opacity(), 1.0);
            }
        }
    }
}

TEST_F(PlansFlow, EmptyStatesNarrowAndWide)
{
    {
        // The narrow layout has one hint for the whole empty list and no dashes. Each layout gets
        // its own block, so that the first scene is destroyed before the second is built.
        test::PlansScene scene(800);
        EXPECT_TRUE(scene.shown("nothingPlannedHint"));
        EXPECT_EQ(scene.tree().named(QStringLiteral("Plans & wishlist")).size(), 2)
            << "the screen's title and the empty plan list's header";
        EXPECT_TRUE(named(scene, QStringLiteral("Nothing planned. Add what you need to buy.")));
        EXPECT_TRUE(named(scene, QStringLiteral("No payments yet")));
        EXPECT_EQ(scene.tree().named(QStringLiteral("—")).size(), 0);
        EXPECT_TRUE(scene.tree().faults().isEmpty())
            << scene.tree().faults().join('\n').toStdString();
    }
    {
        test::PlansScene scene(1280);
        EXPECT_FALSE(scene.shown("nothingPlannedHint"));
        EXPECT_FALSE(named(scene, QStringLiteral("Nothing planned. Add what you need to buy.")));
        // The wide layout drops the hint and keeps all three priority headers even when empty,
        // with three dashes to match.
        for (const char* header : {"Must do", "Should do", "Nice to have"})
            EXPECT_TRUE(named(scene, QString::fromUtf8(header))) << header;
        EXPECT_EQ(scene.tree().named(QStringLiteral("—")).size(), 3);
        EXPECT_TRUE(scene.tree().faults().isEmpty())
            << scene.tree().faults().join('\n').toStdString();
    }
}

TEST_F(PlansFlow, EveryPriorityInBothLayoutsAndLanguagesReadsCleanly)
{
    // Four scenes in all, one for each pairing of width and language.
    for (int width : {800, 1280})
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("ru")}) {
            test::PlansScene scene(width);
            test::chooseLanguage(scene.session(), language);
            // Covers the cases that read differently: plans with and without an amount, one in
            // each section, a priority outside 1 to 3, and one already bought.
            await(scene.db().upsertWishlistItem(test::plan("1", "Tyres", 2400000, 1)));
            await(scene.db().upsertWishlistItem(test::plan("2", "Lamp", 0, 2)));
            await(scene.db().upsertWishlistItem(test::plan("3", "Console", 4500000, 3)));
            await(scene.db().upsertWishlistItem(test::plan("9", "Odd one", 100, 9)));
            await(scene.db().upsertWishlistItem(test::plan("b", "Kettle", 300000, 2, true)));
            ASSERT_TRUE(waitUntil([&] {
                // Waits on things that are the same in both languages: a title from the database
                // with its sum, 100 being 1 ₽, and an object name.
                return named(scene, QStringLiteral("Odd one, 1 ₽"))
                    && scene.shown("purchasedToggle");
            })) << scene.tree().dump().toStdString();
            // Purchased plans are folded at first. They are opened so that their rows are checked
            // for faults too.
            scene.click(scene.shown("purchasedToggle"));
            ASSERT_TRUE(scene.waitShown("checkCircle"));
            // The tree is read only after the unfolded rows have stopped moving, so that it
            // describes their final layout.
            ASSERT_TRUE(scene.waitStill(scene.shown("checkCircle")));
            const QStringList faults = scene.tree().faults();
            EXPECT_TRUE(faults.isEmpty()) << width << language.toStdString() << "\n"
                                          << faults.join('\n').toStdString();
            // The odd priority sits in the third section with "Console".
            QQuickItem* third = scene.shown("prioritySection3");
            ASSERT_TRUE(third);
            EXPECT_EQ(third->property("count").toInt(), 2);
        }
}

TEST_F(PlansFlow, AnOldPlanOpensAtItsOwnDayAndKeepsIt)
{
    test::PlansScene scene;
    // With an amount of 0, the accessible name pressed below is just the title and the day, with
    // no sum after them.
    auto old = test::plan("old", "Bicycle", 0, 2);
    old.plannedOn = std::optional<QString>(QStringLiteral("2025-06-01"));
    await(scene.db().upsertWishlistItem(old));
    // A day of last year names its year.
    ASSERT_TRUE(scene.press(QStringLiteral("Bicycle, 1 June 2025"), QAccessible::Button));
    QObject* form = scene.sheet(QStringLiteral("addPlanSheet"));
    ASSERT_TRUE(form);
    // The picker's range reaches back to the planned day, though it lies before today; otherwise
    // that day could not be selected.
    EXPECT_EQ(form->property("pickerFrom").toString(), QStringLiteral("2025-06-01"));
    scene.click(scene.shown("planDateButton"));
    // The picker shows June 2025 with the planned day chosen and selectable.
    QQuickItem* day = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (day = scene.shown("day-2025-06-01")) != nullptr; }));
    EXPECT_TRUE(day->property("selected").toBool());
    EXPECT_TRUE(day->property("enabledDay").toBool());
    // Closes the picker alone and leaves the day as it was. The sheet under it stays open, and its
    // Save button is clicked once the picker has gone.
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(scene.waitOpened(QStringLiteral("datePicker"), false));
    scene.click(scene.shown("planSaveButton"));
    ASSERT_TRUE(scene.sheetsClosed());
    // Saving an edit in which nothing was changed must not move the past day to today or clear it.
    EXPECT_EQ(await(scene.db().pendingWishlist()).front().plannedOn,
        std::optional<QString>("2025-06-01"));
}

TEST_F(PlansFlow, AFeedPlanRowOpensTheAddPlanSheetForThatPlan)
{
    test::PlansScene scene;
    auto soon = test::plan("soon", "Theatre", 500000, 3);
    soon.plannedOn = std::optional<QString>(QStringLiteral("2026-03-25"));
    await(scene.db().upsertWishlistItem(soon));
    scene.showSection(0);
    QAccessibleInterface* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Asks for the button role as well as the title, so that plain text with the same word is
        // not taken for the row.
        for (QAccessibleInterface* i : scene.tree().all())
            if (i->role() == QAccessible::Button && i->text(QAccessible::Name).contains("Theatre"))
                row = i;
        return row != nullptr;
    })) << scene.tree().dump().toStdString();
    ASSERT_TRUE(AccessibleTree::press(row));
    QObject* form = scene.sheet(QStringLiteral("addPlanSheet"));
    ASSERT_TRUE(form);
    // The sheet must come up as an edit filled from this plan. A blank form for a new one would
    // also pass the check that it opened.
    EXPECT_TRUE(form->property("isEdit").toBool());
    EXPECT_EQ(form->property("title").toString(), QStringLiteral("Theatre"));
    EXPECT_EQ(form->property("priority").toInt(), 3);
    // 500000 minor units, shown as a whole sum without decimals.
    EXPECT_EQ(form->property("amount").toString(), QStringLiteral("5000"));
}

} // namespace
} // namespace dravik
