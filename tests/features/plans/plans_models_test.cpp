/*
 * Runs the add-plan, purchase and wishlist models against the fixture's database. Each test puts
 * in rows or fills a model through its setters, calls `save` or `remove`, and then reads the
 * database or the model's sections back. The work finishes later than the call that starts it, so
 * a result is read only after `saved`, a polled condition or `settle`. The fixture's `clock` fixes
 * the timestamps and its `scheduler` counts the calls that a stored change makes. Amounts are in
 * minor units: 95000 is 950.00.
 */
#include "features/plans/add_plan_model.h"
#include "features/plans/purchase_model.h"
#include "features/plans/wishlist_model.h"
#include "presentation/plan_variant.h"

#include "core/providers/providers_fixture.h"
#include "support/settle.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

class PlansModelsTest : public test::ProvidersTest {
protected:
    QList<WishlistItem> plans() { return await(db().pendingWishlist()); }
    QList<Expense> expenses() { return await(db().allExpensesOnce()); }

    // A missing id adds a failure but doesn't stop the test: the caller goes on with a default
    // item, so its later checks may fail as well.
    WishlistItem stored(const QString& id)
    {
        for (const WishlistItem& w : plans())
            if (w.id == id)
                return w;
        ADD_FAILURE() << "no plan " << id.toStdString();
        return {};
    }

    // An upsert by id, so a second call with the same id changes that row instead of adding one.
    // The default priority, 2, is also what a new plan gets from the model.
    void putPlan(const QString& id, std::int64_t amount, std::int64_t priority = 2,
        bool purchased = false, const QString& title = QStringLiteral("Lamp"))
    {
        WishlistItemsCompanion c;
        c.id = id;
        c.title = title;
        c.amountMinor = amount;
        c.currency = QStringLiteral("RUB");
        c.priority = priority;
        c.purchased = purchased;
        await(db().upsertWishlistItem(c));
    }

    // Starts a save and waits until `saved` came, or the writes had time to land.
    static bool saveAndWait(QObject& model, int times = 1)
    {
        // The spy must be there before the first call, or a signal sent from within `save` would
        // be missed. Signal and slot are looked up by name, so one helper serves both models, and
        // a misspelt name shows up only at run time.
        QSignalSpy saved(&model, SIGNAL(saved()));
        // The calls follow each other without a return to the event loop, so with `times` at 2 the
        // second comes before the first has reported back.
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(&model, "save");
        // Returns at the first signal. A save that is refused sends none, so a false result takes
        // the full three seconds.
        return waitUntil([&] { return saved.count() > 0; }, std::chrono::seconds(3));
    }
};

TEST_F(PlansModelsTest, NewPlanFromTheTitleAloneIsStoredWithTheDefaults)
{
    AddPlanModel model(*session);
    // An empty variant starts a new plan; a filled one, as in the next test, starts an edit.
    model.start({});
    model.setTitle(QStringLiteral("Headphones"));
    ASSERT_TRUE(saveAndWait(model));

    const auto rows = plans();
    ASSERT_EQ(rows.size(), 1);
    const WishlistItem& w = rows.front();
    EXPECT_EQ(w.title, QStringLiteral("Headphones"));
    EXPECT_EQ(w.amountMinor, 0);
    EXPECT_EQ(w.currency, QStringLiteral("RUB"));
    EXPECT_EQ(w.priority, 2);
    EXPECT_EQ(w.tagId, std::nullopt);
    EXPECT_EQ(w.plannedOn, std::nullopt);
    EXPECT_FALSE(w.purchased);
    EXPECT_TRUE(w.pending);
    EXPECT_EQ(scheduler->calls, 1);
}

TEST_F(PlansModelsTest, EditKeepsIdAndPurchasedFlagAndMakesTheRowPending)
{
    WishlistItemsCompanion c;
    c.id = QStringLiteral("p1");
    c.title = QStringLiteral("Lamp");
    c.amountMinor = std::int64_t(150050);
    c.currency = QStringLiteral("RUB");
    c.purchased = true;
    await(db().upsertWishlistItem(c));
    // As if the server had confirmed it.
    await(db().transaction(
        [](SqlConnection& conn) {
            // Clears both fields that the save must set again. Otherwise the insert above would
            // already have left the row pending, and the last checks would prove nothing. There is
            // no WHERE because the table has just this row.
            conn.execute(R"(UPDATE "wishlist_items" SET "pending" = 0, "updated_at_ms" = 1)");
        },
        Table::wishlistItems));
    // Moves time on from the insert, so that the final `updatedAtMs` can match `clock.nowMs()`
    // only if the edit stamped the row.
    clock.advance(std::chrono::seconds(5));

    AddPlanModel model(*session);
    WishlistItem before;
    before.id = QStringLiteral("p1");
    before.title = QStringLiteral("Lamp");
    before.amountMinor = 150050;
    before.currency = QStringLiteral("RUB");
    before.purchased = true;
    model.start(planToVariant(before));
    EXPECT_EQ(model.amount(), QStringLiteral("1500.50"));
    EXPECT_TRUE(model.isEdit());
    model.setTitle(QStringLiteral("Desk lamp"));
    // A space between thousands and a decimal comma are accepted: this reads as 150050 again, the
    // same sum that was shown as "1500.50".
    model.setAmount(QStringLiteral("1 500,50"));
    ASSERT_TRUE(saveAndWait(model));

    const auto rows = plans();
    ASSERT_EQ(rows.size(), 1) << "the same row, no new one";
    EXPECT_EQ(rows.front().id, QStringLiteral("p1"));
    EXPECT_EQ(rows.front().title, QStringLiteral("Desk lamp"));
    EXPECT_EQ(rows.front().amountMinor, 150050);
    EXPECT_TRUE(rows.front().purchased);
    EXPECT_TRUE(rows.front().pending);
    EXPECT_EQ(rows.front().updatedAtMs, clock.nowMs());
}

TEST_F(PlansModelsTest, BlankTitleWritesNothingAndTheSheetStays)
{
    AddPlanModel model(*session);
    model.start({});
    model.setTitle(QStringLiteral("   "));
    model.setAmount(QStringLiteral("100"));
    EXPECT_FALSE(saveAndWait(model));
    EXPECT_TRUE(plans().isEmpty());
    EXPECT_EQ(scheduler->calls, 0);
}

TEST_F(PlansModelsTest, SecondSaveWhileOneRunsOrAfterItDoesNothing)
{
    AddPlanModel model(*session);
    model.start({});
    model.setTitle(QStringLiteral("Headphones"));
    ASSERT_TRUE(saveAndWait(model, 2)); // a double Enter
    model.save(); // Enter again while the sheet closes
    // Gives a wrongly started second write time to land; without this, a count of one could just
    // mean that it was read too early.
    test::settle(db());
    EXPECT_EQ(plans().size(), 1);

    putPlan(QStringLiteral("p"), 100000);
    PurchaseModel purchase(*session);
    purchase.start(planToVariant(stored(QStringLiteral("p"))));
    purchase.setAmount(QStringLiteral("950"));
    ASSERT_TRUE(saveAndWait(purchase, 2));
    purchase.save();
    test::settle(db());
    EXPECT_EQ(expenses().size(), 1) << "one purchase, one expense";
}

TEST_F(PlansModelsTest, DeleteHidesThePlan)
{
    putPlan(QStringLiteral("p"), 0);
    AddPlanModel model(*session);
    model.start(planToVariant(stored(QStringLiteral("p"))));
    // Deleting reports through the same `saved` signal as saving. The row stays in the table with
    // its `deleted` flag set, which is why `stored` can still find it.
    QSignalSpy saved(&model, SIGNAL(saved()));
    model.remove();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    EXPECT_TRUE(stored(QStringLiteral("p")).deleted);
    EXPECT_EQ(scheduler->calls, 1);
}

TEST_F(PlansModelsTest, PurchaseWritesTheExpenseOnTheChosenDayAndKeepsThePlansAmount)
{
    struct Case {
        std::int64_t planned;
        std::int64_t planAfter;
    };
    // Both plans are bought for 950, that is 95000. A plan with its own amount, 100000, keeps it;
    // a plan without one, 0, takes over the sum paid.
    for (const Case& c : {Case{100000, 100000}, Case{0, 95000}}) {
        const QString id = QStringLiteral("plan-%1").arg(c.planned);
        putPlan(id, c.planned, 1);
        PurchaseModel model(*session);
        model.start(planToVariant(stored(id)));
        EXPECT_EQ(model.hasPlannedAmount(), c.planned != 0);
        // Today is both the first date offered and the last one the picker allows.
        EXPECT_EQ(model.date(), QStringLiteral("2024-03-15"));
        EXPECT_EQ(model.pickerTo(), QStringLiteral("2024-03-15"));
        model.setAmount(QStringLiteral("950"));
        model.setDate(QStringLiteral("2024-03-10"));
        ASSERT_TRUE(saveAndWait(model));

        const auto paid = await(db().recentExpensesOnce());
        ASSERT_FALSE(paid.isEmpty());
        EXPECT_EQ(paid.front().amountMinor, 95000);
        EXPECT_EQ(paid.front().spentOn, QStringLiteral("2024-03-10"));
        EXPECT_EQ(paid.front().recurrence, QStringLiteral("none"));
        EXPECT_EQ(paid.front().title, QStringLiteral("Lamp"));
        const WishlistItem after = stored(id);
        EXPECT_TRUE(after.purchased);
        EXPECT_EQ(after.amountMinor, c.planAfter);
        EXPECT_EQ(after.priority, 1);
    }
    // One call for each of the two purchases, although each of them changes both an expense and a
    // plan.
    EXPECT_EQ(scheduler->calls, 2);
}

TEST_F(PlansModelsTest, PurchaseRefusesAnEmptyOrZeroAmount)
{
    putPlan(QStringLiteral("p"), 0);
    PurchaseModel model(*session);
    model.start(planToVariant(stored(QStringLiteral("p"))));
    // One model takes all three tries, since a refused save leaves it open for the next. Each try
    // waits out the three seconds.
    for (const char* amount : {"", "0", "0.00"}) {
        model.setAmount(QString::fromLatin1(amount));
        EXPECT_FALSE(saveAndWait(model)) << amount;
    }
    EXPECT_TRUE(expenses().isEmpty());
    EXPECT_FALSE(stored(QStringLiteral("p")).purchased);
}

TEST_F(PlansModelsTest, ScreenListsEveryItemUnderAValidPriority)
{
    // Priorities 0 and 7 lie outside 1 to 3. They are shown in the nearest section, 0 under "must"
    // as 1 and 7 under "nice", so no plan drops off the screen.
    putPlan(QStringLiteral("zero"), 1000, 0, false, QStringLiteral("From another device"));
    putPlan(QStringLiteral("seven"), 0, 7);
    putPlan(QStringLiteral("two"), 0, 2);
    putPlan(QStringLiteral("bought"), 5000, 1, true);
    WishlistModel model(*session);
    ASSERT_TRUE(waitUntil([&] {
        model.refresh();
        return model.openCount() == 3;
    }));
    ASSERT_EQ(model.mustModel()->count(), 1);
    EXPECT_EQ(model.mustModel()->rows().front().id, QStringLiteral("zero"));
    EXPECT_EQ(model.mustModel()->rows().front().priority, 1);
    ASSERT_EQ(model.niceModel()->count(), 1);
    EXPECT_EQ(model.niceModel()->rows().front().id, QStringLiteral("seven"));
    // An amount of 0 means no amount, and is shown as a dash.
    EXPECT_EQ(model.shouldModel()->rows().front().amountText, QStringLiteral("\u2014"));
    EXPECT_EQ(model.purchasedCount(), 1);
    ASSERT_EQ(model.totals().size(), 1) << "only priority 1 has an amount";
    EXPECT_EQ(model.totals().front().label, QStringLiteral("Must do"));
}

TEST_F(PlansModelsTest, ScreenDiffsItsSectionsByIdAndShowsTheRulesNextDay)
{
    putPlan(QStringLiteral("a"), 0, 1);
    // Counted from 31 January, the rule comes round on 31 March: February's shorter length doesn't
    // pull the later dates back to the 29th.
    put(expense("rent", "2024-01-31", 4500000, "RUB", "monthly"));
    WishlistModel model(*session);
    ASSERT_TRUE(waitUntil([&] {
        model.refresh();
        return model.openCount() == 1 && model.rules().size() == 1;
    }));
    EXPECT_EQ(model.rules().front().details, QStringLiteral("Monthly \u00B7 next \u2014 31 March"));

    // Attached after the first fill, so that only the rows changed by the next update are counted.
    QSignalSpy inserted(model.mustModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.mustModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model.mustModel(), &QAbstractItemModel::modelReset);
    // Gives "b" a later time than "a"; it is expected ahead of "a" in the section.
    clock.advance(std::chrono::seconds(1));
    putPlan(QStringLiteral("b"), 0, 1);
    // No `refresh` here: the model has to pick up the database change by itself.
    ASSERT_TRUE(waitUntil([&] { return model.mustModel()->count() == 2; }));
    EXPECT_EQ(model.mustModel()->rows().front().id, QStringLiteral("b"));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    // Only the plan the last update brought in is fresh, and not after the next update.
    PlanRowsModel* must = model.mustModel();
    auto fresh = [must](int row) {
        return must->data(must->index(row), PlanRowsModel::FreshRole).toBool();
    };
    EXPECT_TRUE(fresh(0));
    EXPECT_FALSE(fresh(1)) << "the first fill is not fresh";
    clock.advance(std::chrono::seconds(1));
    // The same id again, so "a" changes from no amount to 500 and the row count stays at 2. That
    // is why the wait looks for an amount instead of a count.
    putPlan(QStringLiteral("a"), 500, 1);
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::any_of(must->rows(), [](const PlanRow& r) { return r.hasAmount; });
    }));
    // "b" has lost its mark, and "a" doesn't gain one by being changed.
    EXPECT_FALSE(fresh(0));
    EXPECT_FALSE(fresh(1));
}

} // namespace
} // namespace dravik
