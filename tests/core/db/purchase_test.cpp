/*
 * Exercises buying a planned item: one call stores an expense and marks the plan purchased, and
 * the tests check that both rows land together or not at all. Small helpers build the two change
 * sets and read the stored rows back for comparison. The cases cover a purchase with live queries
 * attached, a plan write the database refuses, and a change set without a title. The last case
 * checks the order of recurring templates, in the one-time read and the live list alike.
 */
#include "store_fixture.h"

namespace dravik {
namespace {

using test::await;

class PurchaseTest : public test::StoreTest {
protected:
    // The purchase as the sheet writes it: the plan bought for 950.00 on 2025-03-10.
    static ExpensesCompanion paid()
    {
        ExpensesCompanion c = expense(QStringLiteral("paid"), QStringLiteral("2025-03-10"), 95000);
        c.updatedAtMs = std::int64_t(1); // the store stamps it
        return c;
    }
    static WishlistItemsCompanion bought()
    {
        WishlistItemsCompanion c = wish(QStringLiteral("plan"), 1, true);
        // Differs from the 95000 paid, so a mix-up of the two amounts would show in the stored
        // rows.
        c.amountMinor = std::int64_t(100000);
        return c;
    }

    std::optional<Expense> storedExpense()
    {
        const auto rows = await(db->expensesByIdsOnce({QStringLiteral("paid")}));
        return rows.isEmpty() ? std::nullopt : std::optional(rows.front());
    }
    // Reads through the pending list, so it finds the plan only while its row is pending; with an
    // empty list it returns a default-constructed item.
    WishlistItem storedPlan() { return await(db->pendingWishlist()).value(0); }
};

TEST_F(PurchaseTest, WritesTheExpenseAndThePurchasedMarkTogetherWithOneStamp)
{
    await(db->upsertWishlistItem(wish(QStringLiteral("plan"), 1, false)));
    int wishlistRuns = 0;
    int expenseRuns = 0;
    const auto wishlist = db->watchWishlist();
    const auto month
        = db->watchExpensesBetween(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"));
    Subscription s1 = wishlist.subscribe([&](const QList<WishlistItem>&) { ++wishlistRuns; });
    Subscription s2 = month.subscribe([&](const QList<Expense>&) { ++expenseRuns; });
    // Both first results must be in before the purchase, so that the second run of each query can
    // be put down to it.
    ASSERT_TRUE(test::waitUntil([&] { return wishlistRuns == 1 && expenseRuns == 1; }));

    advance(5000);
    await(db->purchaseWishlistItem(paid(), bought()));

    const auto e = storedExpense();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->amountMinor, 95000);
    EXPECT_EQ(e->recurrence, QStringLiteral("none"));
    EXPECT_EQ(e->updatedAtMs, kStartMs + 5000);
    EXPECT_TRUE(e->pending);
    const WishlistItem plan = storedPlan();
    EXPECT_TRUE(plan.purchased);
    EXPECT_EQ(plan.amountMinor, 100000);
    EXPECT_EQ(plan.updatedAtMs, kStartMs + 5000);
    EXPECT_TRUE(plan.pending);
    // Both tables' queries run again.
    EXPECT_TRUE(test::waitUntil([&] { return wishlistRuns == 2 && expenseRuns == 2; }));
}

TEST_F(PurchaseTest, FailedPlanWriteLeavesNoExpenseAndARetryPaysOnce)
{
    await(db->upsertWishlistItem(wish(QStringLiteral("plan"), 1, false)));
    // Two triggers refuse the plan write whether it reaches the table as an insert or as an
    // update. They come after the first upsert, which they would refuse as well.
    exec(R"(CREATE TRIGGER refuse_insert BEFORE INSERT ON "wishlist_items")"
         R"( BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    exec(R"(CREATE TRIGGER refuse_update BEFORE UPDATE ON "wishlist_items")"
         R"( BEGIN SELECT RAISE(ABORT, 'refused'); END)");

    EXPECT_THROW(await(db->purchaseWishlistItem(paid(), bought())), StoreError);
    EXPECT_FALSE(storedExpense()) << "the expense went back with the failed plan write";
    EXPECT_FALSE(storedPlan().purchased);

    exec(R"(DROP TRIGGER refuse_insert)");
    exec(R"(DROP TRIGGER refuse_update)");
    await(db->purchaseWishlistItem(paid(), bought()));
    EXPECT_EQ(await(db->allExpensesOnce()).size(), 1);
    EXPECT_TRUE(storedPlan().purchased);
}

TEST_F(PurchaseTest, IncompleteChangeSetWritesNeitherRow)
{
    WishlistItemsCompanion noTitle = bought();
    noTitle.title = Value<QString>::absent();
    EXPECT_THROW(await(db->purchaseWishlistItem(paid(), noTitle)), IntegrityError);
    EXPECT_TRUE(await(db->allExpensesOnce()).isEmpty());
    EXPECT_TRUE(await(db->pendingWishlist()).isEmpty());
}

TEST_F(PurchaseTest, RecurringTemplatesComeByFirstDayThenId)
{
    const char* rows[][2]
        = {{"c", "2025-02-01"}, {"b", "2025-01-15"}, {"a", "2025-02-01"}, {"d", "2024-12-31"}};
    for (const auto& r : rows)
        await(db->upsertExpense(
            expense(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), 100, "monthly")));
    // Rows a and c share 2025-02-01 and c was written first, so only the id puts a ahead of it.
    const QStringList expected{"d", "b", "a", "c"};
    EXPECT_EQ(ids(await(db->recurringTemplatesOnce())), expected);
    std::optional<QList<Expense>> live;
    const auto query = db->watchRecurring();
    Subscription s = query.subscribe([&](const QList<Expense>& v) { live = v; });
    ASSERT_TRUE(test::waitUntil([&] { return live.has_value(); }));
    EXPECT_EQ(ids(*live), expected);
}

} // namespace
} // namespace dravik
