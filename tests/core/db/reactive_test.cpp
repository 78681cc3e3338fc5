/*
 * Checks how live queries follow the store: a subscription delivers a first result, then another
 * after a commit that touches its tables. Recorders collect what arrives, and the tests wait on
 * the event loop until the expected number of emissions is in. Where a test claims that nothing
 * more arrives, it settles the store first, since an emission still on its way would go unseen.
 * The cases cover folding of bursts, cancelling, transactions that commit or roll back, and errors
 * from a failed run or a closed store.
 */
#include "store_fixture.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Records every emission of a subscription and the thread it arrived on.
template <typename T> struct Recorder {
    QList<T> values;
    QList<std::exception_ptr> errors;
    bool offThread = false;
    // Declared last so that it is destroyed first, before the lists its callbacks append to.
    Subscription subscription;

    // The callbacks capture this, so a recorder must not be moved or copied while it is
    // subscribed.
    void watch(const WatchQuery<T>& query)
    {
        subscription = query.subscribe(
            [this](const T& v) {
                // Once set, the flag stays set, so a single emission on another thread is enough
                // to fail the check at the end of a test.
                offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
                values.append(v);
            },
            [this](std::exception_ptr e) { errors.append(e); });
    }
};

// Lets every queued job and its completion run, so that no emission is still on its way.
void settle(AppDatabase& db)
{
    await(db.getValue(QStringLiteral("settle")));
    QCoreApplication::processEvents();
}

class ReactiveTest : public test::StoreTest {
protected:
    WatchQuery<QList<Expense>> march()
    {
        return db->watchExpensesBetween(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"));
    }
};

TEST_F(ReactiveTest, EmitsFirstResultThenAgainAfterEveryWriteOnTheUiThread)
{
    await(db->upsertExpense(expense("a", "2025-03-02")));
    Recorder<QList<Expense>> r;
    r.watch(march());
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 1; }));
    EXPECT_EQ(ids(r.values[0]), QStringList{"a"});

    advance(10);
    await(db->upsertExpense(expense("b", "2025-03-03")));
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 2; }));
    // The later day comes first in the month's list, so b of 3 March precedes a of 2 March.
    EXPECT_EQ(ids(r.values[1]), (QStringList{"b", "a"}));

    await(db->softDeleteExpense("a"));
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 3; }));
    EXPECT_EQ(ids(r.values[2]), QStringList{"b"});

    EXPECT_FALSE(r.offThread);
    EXPECT_TRUE(r.errors.isEmpty());
}

TEST_F(ReactiveTest, WritesToOtherTablesDoNotRunTheQuery)
{
    Recorder<QList<Expense>> expenses;
    Recorder<QList<Tag>> tags;
    expenses.watch(march());
    tags.watch(db->watchTags());
    ASSERT_TRUE(waitUntil([&] { return expenses.values.size() == 1 && tags.values.size() == 1; }));

    await(db->setValue("k", "v"));
    await(db->upsertWishlistItem(wish("w", 1, false)));
    await(db->upsertExpense(expense("a", "2025-03-02")));
    settle(*db);
    // Of the three writes only the expense touches this query's table: one first result plus one
    // more run makes 2, while the tags stay at 1.
    EXPECT_EQ(expenses.values.size(), 2);
    EXPECT_EQ(tags.values.size(), 1);

    await(db->seedIfEmpty());
    settle(*db);
    EXPECT_EQ(tags.values.size(), 2);
    EXPECT_EQ(tags.values.last().size(), 6);
}

TEST_F(ReactiveTest, BurstOfWritesFoldsIntoOneMoreRun)
{
    // Five writes queued at once: the first commit starts a run, the other four commits
    // arrive while it is in flight and fold into one more run. Upserts name their rows, so
    // the first run reads only the first row (a full run behind all five would see them
    // all); a transaction naming no rows runs the whole query.
    struct Case {
        const char* name;
        bool named;
        // Rows expected in the first emission after the burst; the last one has all five in both
        // cases.
        qsizetype firstRunSize;
    };
    for (const Case& c : {Case{"upserts", true, 1}, Case{"transactions", false, 5}}) {
        SCOPED_TRACE(c.name);
        // Empties the table between cases, so that the rows of the first do not count in the
        // second. Naming the table tells the store which queries the raw statement affects.
        exec(R"(DELETE FROM "expenses")", Table::expenses);
        Recorder<QList<Expense>> r;
        r.watch(march());
        ASSERT_TRUE(waitUntil([&] { return r.values.size() == 1; }));

        // The tasks are collected here and awaited only after all five are issued. Awaiting each
        // in turn would let a run finish between two commits, and nothing would fold.
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 5; ++i) {
            const QString id = QStringLiteral("e%1").arg(i);
            if (c.named) {
                writes.push_back(db->upsertExpense(expense(id, "2025-03-10")));
            } else {
                auto insert = [id](SqlConnection& con) {
                    con.cached(R"(INSERT INTO "expenses" ("id", "title", "amount_minor",)"
                               R"( "currency", "spent_on", "updated_at_ms") VALUES)"
                               R"( (?, 'T', 1, 'RUB', '2025-03-10', 0))")
                        .bindAll(id)
                        .execute();
                };
                writes.push_back(db->transaction(std::move(insert), Table::expenses));
            }
        }
        for (auto& w : writes)
            await(std::move(w));
        ASSERT_TRUE(waitUntil([&] { return r.values.size() >= 3; }));
        // Waiting for three emissions would not reveal a fourth, so the queue is drained before
        // the exact count. The second pass covers a run that was queued only while the first was
        // delivering results.
        settle(*db);
        settle(*db);

        // The sizes in order are 0, 1, 5 for upserts and 0, 5, 5 for transactions: the first
        // result, the run started by the first commit, and the folded run.
        ASSERT_EQ(r.values.size(), 3);
        EXPECT_EQ(r.values[1].size(), c.firstRunSize);
        EXPECT_EQ(r.values[2].size(), 5);
    }
}

TEST_F(ReactiveTest, EachSubscriptionRunsOnItsOwnAndCancelStopsEmissions)
{
    const auto query = march();
    Recorder<QList<Expense>> kept;
    Recorder<QList<Expense>> cancelled;
    kept.watch(query);
    cancelled.watch(query);
    ASSERT_TRUE(waitUntil([&] { return kept.values.size() == 1 && cancelled.values.size() == 1; }));

    cancelled.subscription.cancel();
    await(db->upsertExpense(expense("a", "2025-03-02")));
    // The kept subscription acts as the signal that the write has been delivered, which gives the
    // unchanged count of the cancelled one its meaning.
    ASSERT_TRUE(waitUntil([&] { return kept.values.size() == 2; }));
    settle(*db);
    EXPECT_EQ(cancelled.values.size(), 1);

    // Cancelling while a run is in flight drops its result.
    Recorder<QList<Expense>> late;
    late.watch(query);
    // Replacing the subscription before any wait leaves the event loop no turn in which to deliver
    // the first result.
    late.subscription = Subscription();
    settle(*db);
    EXPECT_TRUE(late.values.isEmpty());
}

TEST_F(ReactiveTest, TransactionCommitNotifiesTouchedTables)
{
    Recorder<QList<WishlistItem>> r;
    r.watch(db->watchWishlist());
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 1; }));

    const int inserted = await(db->transaction(
        [](SqlConnection& c) {
            auto& s = c.cached("INSERT INTO wishlist_items (id, title, amount_minor, currency,"
                               " updated_at_ms, pending) VALUES (?, 'x', 1, 'RUB', 1, 0)");
            for (const char* id : {"w1", "w2"}) {
                // SQLite does not accept new bindings on a statement that has been stepped until
                // it is reset, and the same cached statement serves both rows.
                s.reset();
                s.bindAll(QString::fromLatin1(id)).execute();
            }
            c.cached("INSERT INTO key_values (key, value) VALUES ('sync.cursor', '9')").execute();
            return 2;
        },
        TableSet(Table::wishlistItems) | Table::keyValues));
    EXPECT_EQ(inserted, 2);
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 2; }));
    // Both rows arrive in one emission, because queries are notified for the commit and not for
    // each statement.
    EXPECT_EQ(r.values[1].size(), 2);
    EXPECT_EQ(await(db->getValue("sync.cursor")), QStringLiteral("9"));
}

TEST_F(ReactiveTest, FailedTransactionRollsBackAndReachesTheCaller)
{
    // A type of the test's own shows that the job's exception reaches the caller as thrown, not
    // turned into a store error.
    struct ApplyFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // A known value to fall back to: a leaked write from either failing job below would leave 2 or
    // 3 here instead of 1.
    await(db->setValue("sync.cursor", "1"));
    Recorder<QList<Expense>> r;
    r.watch(march());
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 1; }));

    EXPECT_THROW(await(db->transaction(
                     [](SqlConnection& c) {
                         c.execute("INSERT INTO expenses (id, title, amount_minor, currency,"
                                   " spent_on, updated_at_ms) VALUES"
                                   " ('x', 't', 1, 'RUB', '2025-03-02', 1)");
                         c.execute("UPDATE key_values SET value = '2'");
                         throw ApplyFailed("bad row");
                     },
                     TableSet(Table::expenses) | Table::keyValues)),
        ApplyFailed);
    // A failing statement inside the job rolls back the same way.
    EXPECT_THROW(await(db->transaction(
                     [](SqlConnection& c) {
                         c.execute("UPDATE key_values SET value = '3'");
                         // The NULL value is what fails; the update before it has already
                         // succeeded and has to be undone with it.
                         c.execute("INSERT INTO key_values (key, value) VALUES ('k', NULL)");
                     },
                     Table::keyValues)),
        StoreError);

    EXPECT_TRUE(await(db->pendingExpenses()).isEmpty());
    EXPECT_EQ(await(db->getValue("sync.cursor")), QStringLiteral("1"));
    settle(*db);
    // Only the first result: a transaction that rolled back does not wake the query, although it
    // named the expenses table.
    EXPECT_EQ(r.values.size(), 1);
    // The store is usable afterwards, and a later transaction commits.
    await(db->transaction([](SqlConnection& c) { c.execute("UPDATE key_values SET value = '4'"); },
        Table::keyValues));
    EXPECT_EQ(await(db->getValue("sync.cursor")), QStringLiteral("4"));
}

TEST_F(ReactiveTest, FailedRunReportsErrorAndKeepsWatching)
{
    // Shared with the worker, which may still hold the query when the test ends.
    auto runs = std::make_shared<std::atomic<int>>(0);
    Recorder<int> r;
    r.watch(db->watch<int>(Table::keyValues, [runs](SqlConnection&) -> int {
        // The counter tells the runs apart: run 1 throws and run 2 returns 2, so the value
        // received later proves that the write caused exactly one more run.
        const int run = ++*runs;
        if (run == 1)
            throw StoreError("first run fails");
        return run;
    }));
    ASSERT_TRUE(waitUntil([&] { return r.errors.size() == 1; }));
    EXPECT_TRUE(r.values.isEmpty());
    await(db->setValue("k", "v"));
    ASSERT_TRUE(waitUntil([&] { return r.values.size() == 1; }));
    EXPECT_EQ(r.values[0], 2);
}

TEST_F(ReactiveTest, SubscribingToAClosedStoreReportsAnError)
{
    const auto query = march();
    // The query is built while the store is open, so it is the subscription that meets the closed
    // store. The failure arrives through the error callback, not as an exception from subscribing.
    db->close();
    Recorder<QList<Expense>> r;
    r.watch(query);
    ASSERT_TRUE(waitUntil([&] { return r.errors.size() == 1; }));
    EXPECT_THROW(std::rethrow_exception(r.errors[0]), StoreError);
}

} // namespace
} // namespace dravik
