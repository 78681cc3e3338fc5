// The recently deleted rows as the page lists them, and bringing them back as ordinary
// stamped writes that ask for a sync, against a real store file.

#include "providers_fixture.h"

#include "core/providers/recently_deleted.h"

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// Milliseconds in a day, 24 * 60 * 60 * 1000. Ages are multiplied by it as doubles, so 29.9 days,
// about 2,583,360,000 ms, is past what a 32-bit int holds, hence the 64-bit type.
constexpr std::int64_t kDay = 86'400'000;

class RecentlyDeletedTest : public ProvidersTest {
protected:
    WishlistItemsCompanion plan(const QString& id)
    {
        WishlistItemsCompanion c;
        c.id = id;
        c.title = QStringLiteral("Plan ") + id;
        c.amountMinor = std::int64_t(9900);
        c.currency = QStringLiteral("USD");
        c.plannedOn = std::optional<QString>(QStringLiteral("2024-04-01"));
        c.updatedAtMs = std::int64_t(0);
        return c;
    }
    // Deletes the row `daysAgo` days before the test's now, which is then restored.
    void deleteAt(const QString& id, bool isPlan, double daysAgo)
    {
        const std::int64_t now = clock.nowMs();
        // The soft delete takes its stamp from the clock, so the clock has to stand in the past
        // until the awaited delete has finished. Putting it back earlier could stamp the deletion
        // with the present and every row would look fresh.
        clock.setNowMs(now - std::int64_t(daysAgo * kDay));
        await(isPlan ? db().softDeleteWishlistItem(id) : db().softDeleteExpense(id));
        clock.setNowMs(now);
    }
    std::shared_ptr<AppDatabase> store() { return container->read(dbProvider); }
};

TEST_F(RecentlyDeletedTest, ListsTheLast30DaysNewestFirstAndBringsRowsBack)
{
    struct Row {
        const char* id;
        const char* kind; // "expense", "payment", "plan"
        double deletedDaysAgo; // < 0: live
        bool listed;
    };
    // The ages sit on both sides of the 30-day limit: 29.9 days is still listed, 31 is not. The
    // listed ones come first, newest deletion first, which is the order expected below.
    const std::vector<Row> rows = {
        {"e-1d", "expense", 1, true},
        {"p-10d", "payment", 10, true},
        {"w-29d", "plan", 29.9, true},
        {"e-31d", "expense", 31, false},
        {"w-40d", "plan", 40, false},
        {"e-live", "expense", -1, false},
        {"w-live", "plan", -1, false},
    };
    for (const Row& r : rows) {
        const QString id = QString::fromLatin1(r.id);
        const bool isPlan = std::string(r.kind) == "plan";
        // Plans have their own table. A payment is stored as an expense that repeats monthly, so
        // its kind in the list can come only from that field.
        if (isPlan)
            await(db().upsertWishlistItem(plan(id)));
        else
            put(expense(id, QStringLiteral("2024-03-10"), 1500, QStringLiteral("RUB"),
                std::string(r.kind) == "payment" ? QStringLiteral("monthly")
                                                 : QStringLiteral("none")));
        if (r.deletedDaysAgo >= 0)
            deleteAt(id, isPlan, r.deletedDaysAgo);
    }

    const QList<DeletedItem> listed = await(readRecentlyDeleted(store(), clock.nowMs()));
    QStringList got;
    for (const DeletedItem& i : listed)
        got << i.id;
    EXPECT_EQ(got, (QStringList{"e-1d", "p-10d", "w-29d"}));
    // Stops the test here if the count is wrong, because the lines below index the list up to 2.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0].kind, DeletedItem::Kind::expense);
    EXPECT_EQ(listed[1].kind, DeletedItem::Kind::payment);
    EXPECT_EQ(listed[2].kind, DeletedItem::Kind::plan);
    EXPECT_EQ(listed[2].day, std::optional<QString>(QStringLiteral("2024-04-01")));
    EXPECT_EQ(listed[0].amountMinor, 1500);

    // Moves time on after the listing, so a restore stamped with the listing's time would differ
    // from the clock and fail the checks below.
    clock.advance(std::chrono::seconds(3));
    const int syncs = scheduler->calls;
    // One expense and one plan go back in a single call, which must ask for one sync, not one per
    // table. The payment is left out on purpose and has to be the sole row still listed at the
    // end.
    const QStringList back
        = await(restoreDeletedRows(store(), scheduler, {listed[0].ref(), listed[2].ref()}));
    EXPECT_EQ(back, (QStringList{"e-1d", "w-29d"}));
    EXPECT_EQ(scheduler->calls, syncs + 1);
    const Expense e = await(db().expensesByIdsOnce({QStringLiteral("e-1d")})).first();
    EXPECT_FALSE(e.deleted);
    EXPECT_TRUE(e.pending);
    EXPECT_EQ(e.updatedAtMs, clock.nowMs());
    EXPECT_EQ(e.title, QStringLiteral("Title e-1d"));
    const QList<WishlistItem> wishes = await(db().pendingWishlist());
    // The list holds pending plans, so finding the row here also proves that the restore marked it
    // for sending. The search goes by id since other plans may be pending too.
    const auto w = std::find_if(
        wishes.begin(), wishes.end(), [](const WishlistItem& i) { return i.id == "w-29d"; });
    ASSERT_NE(w, wishes.end());
    EXPECT_FALSE(w->deleted);
    EXPECT_EQ(w->updatedAtMs, clock.nowMs());

    const QList<DeletedItem> after = await(readRecentlyDeleted(store(), clock.nowMs()));
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].id, QStringLiteral("p-10d"));
}

TEST_F(RecentlyDeletedTest, ARowChangedSinceItWasListedIsLeftAsItIs)
{
    put(expense(QStringLiteral("x"), QStringLiteral("2024-03-10")));
    deleteAt(QStringLiteral("x"), false, 2);
    const QList<DeletedItem> listed = await(readRecentlyDeleted(store(), clock.nowMs()));
    ASSERT_EQ(listed.size(), 1);
    // Meanwhile a newer deletion came by sync: another stamp, no longer pending.
    await(db().transaction(
        [](SqlConnection& c) {
            // The row stays deleted and, at 2 days less one second old, well within the 30 days.
            // It could still be listed, so what stops the restore is that it no longer matches the
            // ref taken before this update.
            c.execute(
                R"(UPDATE "expenses" SET "updated_at_ms" = "updated_at_ms" + 1000, "pending" = 0)");
        },
        Table::expenses));
    const int syncs = scheduler->calls;
    EXPECT_TRUE(await(restoreDeletedRows(store(), scheduler, {listed[0].ref()})).isEmpty());
    EXPECT_EQ(scheduler->calls, syncs);
    const Expense e = await(db().expensesByIdsOnce({QStringLiteral("x")})).first();
    EXPECT_TRUE(e.deleted);
    EXPECT_FALSE(e.pending);
}

} // namespace
} // namespace dravik::test
