/*
 * Drives two clients through random edits and syncs against one scripted server, then demands that
 * both stores hold the same rows. One generator, seeded by the test parameter, makes the choices,
 * and one fake clock serves both devices, so a seed fixes the sequence of steps and times. Each
 * device logs its own edits with their change time. After the random steps both sides sync until
 * nothing is pending; then the tables are compared with each other and with the logs.
 */
#include "contract_server.h"
#include "core/db/database.h"
#include "core/sync/sync_engine.h"
#include "core/utils/fake_clock.h"
#include "memory_stores.h"
#include "qstring_printer.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using namespace dravik;
using namespace std::chrono_literals;
using dravik::test::await;
using dravik::test::waitUntil;

namespace {

// One device: its own store file, credential store and engine.
struct Device {
    // The token, server address and starting cursor are in place before the constructor returns,
    // so a sync can be the first thing a device does.
    Device(const QString& file, const QString& server, const QString& token, Clock& clock)
        : db(file, clock)
        , engine(db, secrets, clock)
    {
        secrets.entries["sync.token"] = token;
        await(db.setValue("sync.server_url", server));
        await(db.setValue("sync.cursor", "0"));
    }

    // Members are built top to bottom and destroyed bottom up: the engine receives finished stores
    // and is gone before they are. Keep it below them.
    AppDatabase db;
    test::MemorySecretStore secrets;
    SyncEngine engine;
    // Every local edit: id and change time. None may end older than the row that stays.
    QList<std::pair<QString, std::int64_t>> edits;
};

// Reads a whole table, soft-deleted rows included, since the query has no filter. Sorting by id
// makes the lists of two devices comparable element by element. The table name is pasted into the
// SQL because a name cannot be bound as a parameter.
template <typename T> QList<T> all(AppDatabase& db, const char* table)
{
    const std::string q = std::string("SELECT * FROM \"") + table + "\" ORDER BY \"id\"";
    return await(db.transaction(
        [q](SqlConnection& c) {
            QList<T> out;
            SqlStatement st = c.prepare(q);
            while (st.step())
                out.push_back(T::fromRow(st.row()));
            return out;
        },
        TableSet()));
}

class TwoClients : public test::TempDirTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override { TempDirTest::SetUp(); }

    FakeClock fake{1'760'000'000'000'000};
};

} // namespace

TEST_P(TwoClients, RandomEditsOnBothSidesConverge)
{
    test::ScriptedServer http;
    test::ContractServer server(http);
    Device a(path("a.sqlite"), http.url(), "tok-a", fake);
    Device b(path("b.sqlite"), http.url(), "tok-b", fake);
    Device* devices[] = {&a, &b};

    std::mt19937 rng(GetParam());
    // Yields 0 to n - 1, so n must be at least 1. Adding, removing or reordering a call shifts the
    // later draws and gives a seed a different run.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // A small pool of ids, so both sides edit the same rows often.
    auto expenseId = [&] { return QStringLiteral("e-%1").arg(pick(12)); };
    auto wishId = [&] { return QStringLiteral("w-%1").arg(pick(6)); };

    // Kinds 0 and 1 write an expense, 2 deletes one, 3 writes a wish. The clock moves only at the
    // top, so the time logged after the write is the time the store saw during it.
    auto edit = [&](Device& d) {
        // Ties are part of the test: time moves by 0 to 2 ms between edits.
        fake.setNowMs(fake.nowMs() + pick(3));
        const int kind = pick(4);
        if (kind <= 1) {
            ExpensesCompanion c;
            c.id = expenseId();
            c.title = QStringLiteral("t%1").arg(pick(1000));
            c.amountMinor = std::int64_t(pick(100000));
            c.currency = pick(2) ? QStringLiteral("RUB") : QStringLiteral("USD");
            c.spentOn = QStringLiteral("2026-12-%1").arg(1 + pick(28), 2, 10, QLatin1Char('0'));
            // The last loop compares the stored time with the fake clock, so it can pass only if
            // this zero is replaced on the way.
            c.updatedAtMs = std::int64_t(0);
            await(d.db.upsertExpense(c));
            d.edits.push_back({c.id.value(), fake.nowMs()});
        } else if (kind == 2) {
            const QString id = expenseId();
            // Asked before the delete. A delete of an id this device does not show is not logged,
            // because the last loop demands a row for each logged id.
            const bool exists = !await(d.db.expensesByIdsOnce({id})).isEmpty();
            await(d.db.softDeleteExpense(id));
            if (exists)
                d.edits.push_back({id, fake.nowMs()});
        } else {
            WishlistItemsCompanion c;
            c.id = wishId();
            c.title = QStringLiteral("w%1").arg(pick(1000));
            c.amountMinor = std::int64_t(pick(5000));
            c.currency = QStringLiteral("USD");
            c.priority = std::int64_t(1 + pick(3));
            c.purchased = pick(2) == 1;
            c.updatedAtMs = std::int64_t(0);
            await(d.db.upsertWishlistItem(c));
            d.edits.push_back({c.id.value(), fake.nowMs()});
        }
    };

    for (int step = 0; step < 120; ++step) {
        Device& d = *devices[pick(2)];
        switch (pick(4)) {
        case 0:
        case 1:
            edit(d);
            break;
        case 2:
            await(d.engine.syncNow());
            break;
        case 3: {
            // Edits on both sides, and more sync requests, while the server sits on an answer.
            int done = 0;
            // The captures live in this lambda object, so it must outlast the coroutines it
            // starts; the wait for done == calls below sees to that.
            auto run = [&done](SyncEngine* e) -> QCoro::Task<> {
                co_await e->syncNow();
                ++done;
            };
            // Set before the sync starts, so that the edits below fall between its request and the
            // answer.
            server.holdNext = true;
            auto first = run(&d.engine);
            ASSERT_TRUE(waitUntil([&] { return server.holding(); }));
            edit(d);
            edit(*devices[pick(2)]);
            int calls = 1;
            if (pick(2)) {
                auto joined = run(&d.engine);
                ++calls;
            }
            server.release();
            ASSERT_TRUE(waitUntil([&] { return done == calls; }));
            break;
        }
        }
    }

    // Quiescence: sync both until neither has anything pending, then once more each.
    for (int round = 0; round < 10; ++round) {
        await(a.engine.syncNow());
        await(b.engine.syncNow());
        if (await(a.db.pendingExpenses()).isEmpty() && await(b.db.pendingExpenses()).isEmpty()
            && await(a.db.pendingWishlist()).isEmpty() && await(b.db.pendingWishlist()).isEmpty())
            break;
    }
    await(a.engine.syncNow());
    await(b.engine.syncNow());

    const auto expensesA = all<Expense>(a.db, "expenses");
    const auto expensesB = all<Expense>(b.db, "expenses");
    const auto wishA = all<WishlistItem>(a.db, "wishlist_items");
    const auto wishB = all<WishlistItem>(b.db, "wishlist_items");
    EXPECT_EQ(expensesA, expensesB);
    EXPECT_EQ(wishA, wishB);
    EXPECT_FALSE(expensesA.isEmpty());
    for (const auto& e : expensesA)
        EXPECT_FALSE(e.pending) << e.id.toStdString();

    // No local edit was lost: whatever stays is at least as new as every edit of its row.
    QMap<QString, std::int64_t> finalTime;
    // One map serves both tables, because the prefixes "e-" and "w-" keep their ids apart.
    for (const auto& e : expensesA)
        finalTime[e.id] = e.updatedAtMs;
    for (const auto& w : wishA)
        finalTime[w.id] = w.updatedAtMs;
    for (Device* d : devices)
        for (const auto& [id, time] : d->edits) {
            ASSERT_TRUE(finalTime.contains(id)) << id.toStdString();
            // Equality must pass: both devices may edit one row in the same millisecond, and then
            // either edit may stay.
            EXPECT_GE(finalTime[id], time) << id.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TwoClients, ::testing::Values(1u, 3u, 7u, 42u, 99u));
