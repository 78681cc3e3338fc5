#include "store_fixture.h"

#include <QCoreApplication>

#include <random>

namespace dravik {
namespace {

using test::await;

// Keeps the latest list a subscription delivered.
template <typename T> struct Latest {
    T value;
    int emissions = 0;
    Subscription subscription;

    explicit Latest(const WatchQuery<T>& query)
        : subscription(query.subscribe([this](const T& v) {
            value = v;
            ++emissions;
        }))
    {
    }
};

// What a new subscriber reads: always a full run of the query.
template <typename T> T freshRead(const WatchQuery<T>& query)
{
    std::optional<T> out;
    Subscription s = query.subscribe([&](const T& v) { out = v; });
    EXPECT_TRUE(test::waitUntil([&] { return out.has_value(); }));
    return out.value_or(T());
}

void settle(AppDatabase& db)
{
    await(db.getValue(QStringLiteral("settle")));
    QCoreApplication::processEvents();
}

class PatchedQueryTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        march = std::make_unique<WatchQuery<QList<Expense>>>(
            db->watchExpensesBetween(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31")));
        recurring = std::make_unique<WatchQuery<QList<Expense>>>(db->watchRecurring());
        wishlist = std::make_unique<WatchQuery<QList<WishlistItem>>>(db->watchWishlist());
    }
    void TearDown() override
    {
        march.reset();
        recurring.reset();
        wishlist.reset();
        test::StoreTest::TearDown();
    }

    std::unique_ptr<WatchQuery<QList<Expense>>> march;
    std::unique_ptr<WatchQuery<QList<Expense>>> recurring;
    std::unique_ptr<WatchQuery<QList<WishlistItem>>> wishlist;
};

// Random histories of inserts, edits, soft deletes, moves across the month's bounds, template
// changes, purchases, equal and backward stamps, writes issued while others are in flight and
// whole-table transactions: after every step each patched list equals a fresh read.
TEST_F(PatchedQueryTest, PatchedListsEqualAFreshReadAfterEveryStepOfRandomHistories)
{
    Latest<QList<Expense>> month(*march);
    Latest<QList<Expense>> templates(*recurring);
    Latest<QList<WishlistItem>> plans(*wishlist);

    std::mt19937 rng(20261215);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // Days around March, so that moves cross both of its bounds.
    const QStringList days = {"2025-02-27", "2025-02-28", "2025-03-01", "2025-03-01", "2025-03-15",
        "2025-03-15", "2025-03-31", "2025-04-01", "2025-04-02"};
    const QStringList recurrences = {"none", "none", "none", "monthly", "weekly", "yearly"};
    auto expenseId = [&] { return QStringLiteral("e%1").arg(pick(40)); };
    auto wishId = [&] { return QStringLiteral("w%1").arg(pick(15)); };
    auto randomExpense = [&] {
        return expense(expenseId(), days[pick(days.size())], 100 + pick(1000),
            recurrences[pick(recurrences.size())]);
    };

    constexpr int kSteps = 2000;
    for (int step = 0; step < kSteps; ++step) {
        // Stamps: mostly forward, often equal, sometimes back (another device's skewed clock).
        switch (pick(4)) {
        case 0:
            break;
        case 1:
            advance(-pick(5));
            break;
        default:
            advance(1 + pick(3));
            break;
        }
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            await(db->upsertExpense(randomExpense()));
            break;
        case 3:
            await(db->softDeleteExpense(expenseId()));
            break;
        case 4:
            await(db->upsertWishlistItem(wish(wishId(), pick(5), pick(3) == 0)));
            break;
        case 5:
            await(db->softDeleteWishlistItem(wishId()));
            break;
        case 6:
            await(db->purchaseWishlistItem(randomExpense(), wish(wishId(), 1 + pick(3), true)));
            break;
        case 7: {
            // Several writes in flight at once: their names pile up behind the run in flight.
            auto a = db->upsertExpense(randomExpense());
            auto b = db->softDeleteExpense(expenseId());
            auto c = db->upsertWishlistItem(wish(wishId(), 1 + pick(3), false));
            await(std::move(a));
            await(std::move(b));
            await(std::move(c));
            break;
        }
        case 8: {
            // A transaction naming the rows it writes (as a sync apply does), then a local
            // write in the same turn.
            QStringList named;
            for (int i = 0; i < 3; ++i)
                named << expenseId();
            const QString day = days[pick(days.size())];
            const std::int64_t stamp = clock_.nowMs() - pick(3);
            const bool deleted = pick(4) == 0;
            auto job = [named, day, stamp, deleted](SqlConnection& c) {
                for (const QString& id : named)
                    c.cached(R"(INSERT INTO "expenses" ("id", "title", "amount_minor", "currency",)"
                             R"( "spent_on", "updated_at_ms", "deleted") VALUES (?, 'Synced', 7,)"
                             R"( 'USD', ?, ?, ?) ON CONFLICT ("id") DO UPDATE SET)"
                             R"( "spent_on" = excluded."spent_on", "deleted" = excluded."deleted",)"
                             R"( "updated_at_ms" = excluded."updated_at_ms", "pending" = 0)")
                        .bindAll(id, day, stamp, deleted)
                        .execute();
            };
            Written written(Table::keyValues);
            written.rows(Table::expenses, named);
            auto apply = db->transaction(std::move(job), std::move(written));
            auto local = db->upsertExpense(randomExpense());
            await(std::move(apply));
            await(std::move(local));
            break;
        }
        default: {
            // A transaction naming no rows, then a local write in the same
            // turn, before either has been delivered.
            const QString day = days[pick(days.size())];
            const std::int64_t stamp = clock_.nowMs();
            auto apply = db->transaction(
                [day, stamp](SqlConnection& c) {
                    c.cached(R"(UPDATE "expenses" SET "spent_on" = ?, "updated_at_ms" = ?)"
                             R"( WHERE "amount_minor" % 3 = 0)")
                        .bindAll(day, stamp)
                        .execute();
                    c.cached(R"(UPDATE "wishlist_items" SET "purchased" = 1 - "purchased")"
                             R"( WHERE "priority" = 2)")
                        .execute();
                },
                TableSet(Table::expenses) | Table::wishlistItems);
            auto local = db->upsertExpense(randomExpense());
            await(std::move(apply));
            await(std::move(local));
            break;
        }
        }
        settle(*db);
        ASSERT_EQ(month.value, freshRead(*march)) << "step " << step;
        ASSERT_EQ(templates.value, freshRead(*recurring)) << "step " << step;
        ASSERT_EQ(plans.value, freshRead(*wishlist)) << "step " << step;
    }
    EXPECT_GT(month.emissions, kSteps / 2);
}

// Rows tied on every ordered column but the id: patched and fresh lists agree on their order,
// whichever arrives first.
TEST_F(PatchedQueryTest, TiesOnEveryOrderedColumnFallBackToTheId)
{
    Latest<QList<Expense>> month(*march);
    Latest<QList<Expense>> templates(*recurring);
    Latest<QList<WishlistItem>> plans(*wishlist);
    for (const char* id : {"c", "a", "b"}) {
        await(db->upsertExpense(expense(id, "2025-03-10", 100, "monthly")));
        await(db->upsertWishlistItem(wish(id, 2, false)));
    }
    settle(*db);
    EXPECT_EQ(ids(month.value), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ids(templates.value), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ids(plans.value), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(month.value, freshRead(*march));
    EXPECT_EQ(plans.value, freshRead(*wishlist));
}

// A write to a row outside the query's range leaves the list as it was and is not delivered,
// so nothing downstream recomputes for it: an expense of another month for the month, any
// one-off expense for the rules.
TEST_F(PatchedQueryTest, AWriteThatLeavesTheListAsItWasIsNotDelivered)
{
    await(db->upsertExpense(expense("in", "2025-03-10")));
    await(db->upsertExpense(expense("rule", "2025-01-10", 100, "monthly")));
    Latest<QList<Expense>> month(*march);
    Latest<QList<Expense>> templates(*recurring);
    ASSERT_TRUE(test::waitUntil([&] { return month.emissions == 1 && templates.emissions == 1; }));
    await(db->upsertExpense(expense("out", "2025-04-10")));
    settle(*db);
    EXPECT_EQ(ids(month.value), QStringList{"in"});
    EXPECT_EQ(month.emissions, 1);
    EXPECT_EQ(templates.emissions, 1);
    // Moving the row in brings it in; moving it out again takes it away.
    advance(5);
    await(db->upsertExpense(expense("out", "2025-03-31")));
    settle(*db);
    EXPECT_EQ(ids(month.value), (QStringList{"out", "in"}));
    EXPECT_EQ(month.emissions, 2);
    advance(5);
    await(db->upsertExpense(expense("out", "2025-04-01")));
    settle(*db);
    EXPECT_EQ(ids(month.value), QStringList{"in"});
    EXPECT_EQ(month.emissions, 3);
    EXPECT_EQ(templates.emissions, 1);
    // A one-off turned into a rule reaches the rules, and back.
    advance(5);
    await(db->upsertExpense(expense("out", "2025-04-01", 100, "weekly")));
    settle(*db);
    EXPECT_EQ(ids(templates.value), (QStringList{"rule", "out"}));
    advance(5);
    await(db->upsertExpense(expense("out", "2025-04-01", 100, "none")));
    settle(*db);
    EXPECT_EQ(ids(templates.value), QStringList{"rule"});
    EXPECT_EQ(templates.emissions, 3);
    EXPECT_EQ(month.emissions, 3);
}

} // namespace
} // namespace dravik
