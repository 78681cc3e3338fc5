// End to end: the app's own sync engine and event stream, two devices with their own store
// files, signing in with codes read from the server's mail log and converging through a
// real dravik-sync-server.
#include "core/db/database.h"
#include "core/sync/event_stream.h"
#include "core/sync/qstring_printer.h"
#include "core/sync/sync_engine.h"
#include "core/utils/fake_clock.h"
#include "e2e_device.h"
#include "harness/server_harness.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using namespace dravik;
using dravik::test::await;
using dravik::test::waitUntil;
namespace srv = dravik::server::test;

namespace {

// A device that notes when each of its edits was made.
struct Device : test::Device {
    using test::Device::Device;
    QList<std::pair<QString, std::int64_t>> edits;
};

// Reads a whole table with no filter, so soft-deleted and pending rows are included. Ordering by
// id makes the lists from two stores comparable with a plain ==.
template <typename T> QList<T> all(AppDatabase& db, const char* table)
{
    const std::string q = std::string("SELECT * FROM \"") + table + "\" ORDER BY \"id\"";
    auto read = [q](SqlConnection& c) {
        QList<T> out;
        SqlStatement st = c.prepare(q);
        while (st.step())
            out.push_back(T::fromRow(st.row()));
        return out;
    };
    return await(db.transaction(std::move(read), TableSet()));
}

QString rowId(char kind, int n)
{
    return QStringLiteral("%1e000000-0000-4000-8000-%2")
        .arg(QChar(kind))
        .arg(n, 12, 10, QLatin1Char('0'));
}

class AppAgainstServer : public test::TempDirTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Both devices read this one clock, so edits on the two sides can carry the same millisecond.
    FakeClock fake{1'760'000'000'000'000};
};

TEST_P(AppAgainstServer, TwoDevicesSignInByMailedCodeAndConverge)
{
    srv::TempFolder folder;
    const std::string database = folder.path("sync.sqlite");
    const std::string mailLog = folder.path("mail.log");
    srv::ServerProcess process(
        {"--port", "0", "--database", database, "--mail-log", mailLog}, folder.path("server.log"));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(process.port());

    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    bool created[2] = {false, false};
    int n = 0;
    for (Device* d : {&a, &b}) {
        await(d->engine.setServerOverride(url));
        await(d->engine.requestCode(QStringLiteral(" Alice@Example.com ")));
        const std::optional<std::string> code = srv::codeFromMailLog(mailLog, "alice@example.com");
        ASSERT_TRUE(code);
        created[n++] = await(d->engine.verifyCode(
            QStringLiteral("Alice@Example.com"), QString::fromStdString(*code)));
        // The second device signs in at once; one code a minute is the server's own rule.
        srv::sql(database, "DELETE FROM code_sends");
    }
    EXPECT_TRUE(created[0]);
    EXPECT_FALSE(created[1]);
    EXPECT_NE(a.secrets.entries.value("sync.token"), b.secrets.entries.value("sync.token"));

    // B listens as the app does: each data line is a reason to sync.
    SyncEventStream stream(url, b.secrets.entries.value("sync.token"), fake);
    int announced = 0;
    QObject::connect(&stream, &SyncEventStream::changeAnnounced, [&] { ++announced; });
    stream.start();
    ASSERT_TRUE(waitUntil([&] { return announced >= 1; })); // the line on connect

    // An expense typed on A reaches B through the stream's signal.
    fake.setNowMs(fake.nowMs() + 5);
    ExpensesCompanion first;
    first.id = rowId('a', 0);
    first.title = QStringLiteral("coffee");
    first.amountMinor = std::int64_t(25000);
    first.currency = QStringLiteral("RUB");
    first.spentOn = QStringLiteral("2026-12-15");
    first.updatedAtMs = std::int64_t(0);
    await(a.db.upsertExpense(first));
    a.edits.push_back({rowId('a', 0), fake.nowMs()});
    const int before = announced;
    await(a.engine.syncNow());
    ASSERT_TRUE(waitUntil([&] { return announced > before; }));
    await(b.engine.syncNow());
    ASSERT_EQ(await(b.db.expensesByIdsOnce({rowId('a', 0)})).size(), 1);

    // Then random edits on both sides, ties included, with syncs in between.
    std::mt19937 rng(GetParam());
    auto pick = [&](int k) { return int(std::uniform_int_distribution<int>(0, k - 1)(rng)); };
    Device* devices[] = {&a, &b};
    for (int step = 0; step < 80; ++step) {
        Device& d = *devices[pick(2)];
        fake.setNowMs(fake.nowMs() + pick(3));
        switch (pick(5)) {
        case 0:
        case 1: {
            ExpensesCompanion c;
            c.id = rowId('a', pick(10));
            c.title = QStringLiteral("t%1").arg(pick(1000));
            c.amountMinor = std::int64_t(pick(100000)) - 50000;
            c.currency = pick(2) ? QStringLiteral("RUB") : QStringLiteral("USD");
            c.spentOn = QStringLiteral("2026-12-%1").arg(1 + pick(28), 2, 10, QLatin1Char('0'));
            c.updatedAtMs = std::int64_t(0);
            await(d.db.upsertExpense(c));
            d.edits.push_back({c.id.value(), fake.nowMs()});
            break;
        }
        case 2: {
            const QString id = rowId('a', pick(10));
            const bool exists = !await(d.db.expensesByIdsOnce({id})).isEmpty();
            await(d.db.softDeleteExpense(id));
            if (exists)
                d.edits.push_back({id, fake.nowMs()});
            break;
        }
        case 3: {
            WishlistItemsCompanion c;
            c.id = rowId('b', pick(5));
            c.title = QStringLiteral("w%1").arg(pick(1000));
            c.amountMinor = std::int64_t(pick(5000));
            c.currency = QStringLiteral("USD");
            c.priority = std::int64_t(1 + pick(3));
            c.purchased = pick(2) == 1;
            c.updatedAtMs = std::int64_t(0);
            await(d.db.upsertWishlistItem(c));
            d.edits.push_back({c.id.value(), fake.nowMs()});
            break;
        }
        case 4:
            await(d.engine.syncNow());
            break;
        }
    }

    for (int round = 0; round < 10; ++round) {
        await(a.engine.syncNow());
        await(b.engine.syncNow());
        if (await(a.db.pendingExpenses()).isEmpty() && await(b.db.pendingExpenses()).isEmpty()
            && await(a.db.pendingWishlist()).isEmpty() && await(b.db.pendingWishlist()).isEmpty())
            break;
    }
    await(a.engine.syncNow());
    await(b.engine.syncNow());
    stream.stop();

    const auto expensesA = all<Expense>(a.db, "expenses");
    const auto wishA = all<WishlistItem>(a.db, "wishlist_items");
    EXPECT_EQ(expensesA, all<Expense>(b.db, "expenses"));
    EXPECT_EQ(wishA, all<WishlistItem>(b.db, "wishlist_items"));
    EXPECT_EQ(all<Tag>(a.db, "tags"), all<Tag>(b.db, "tags"));
    for (const auto& e : expensesA)
        EXPECT_FALSE(e.pending) << e.id.toStdString();

    // No edit was lost: whatever stays is at least as new as every edit of its row.
    QMap<QString, std::int64_t> finalTime;
    for (const auto& e : expensesA)
        finalTime[e.id] = e.updatedAtMs;
    for (const auto& w : wishA)
        finalTime[w.id] = w.updatedAtMs;
    for (Device* d : devices)
        for (const auto& [id, time] : d->edits) {
            ASSERT_TRUE(finalTime.contains(id)) << id.toStdString();
            EXPECT_GE(finalTime[id], time) << id.toStdString();
        }
    a.engine.dispose();
    b.engine.dispose();
    EXPECT_EQ(process.stop(), 0);
}

// Runs the random test once per seed.
INSTANTIATE_TEST_SUITE_P(Seeds, AppAgainstServer, ::testing::Values(1u, 7u, 42u));

// The server takes at most 5 000 rows and 4 MiB in one request; a store with more pending
// rows than that still gets through on its first sync, and every row arrives once.
TEST_F(AppAgainstServer, AFirstSyncLargerThanOneRequestGoesOutInBatches)
{
    srv::TempFolder folder;
    const std::string database = folder.path("sync.sqlite");
    const std::string mailLog = folder.path("mail.log");
    // The pushes are what this test is about: the second device's pull is one page of 64 MiB.
    srv::ServerProcess process({"--port", "0", "--database", database, "--mail-log", mailLog,
                                   "--pull-page-rows", "100000", "--pull-page-bytes", "67108864"},
        folder.path("server.log"));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(process.port());
    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    for (Device* d : {&a, &b})
        ASSERT_NO_FATAL_FAILURE(test::signIn(*d, url, mailLog, database, "bulk@example.com"));

    // 6 500 expenses with long notes (about 6.5 MB of rows) and 300 plans, all pending.
    constexpr int kExpenses = 6500;
    constexpr int kPlans = 300;
    auto fill = [](SqlConnection& c) {
        SqlStatement& e = c.cached(
            R"(INSERT INTO "expenses" VALUES (?, ?, ?, ?, 'RUB', NULL, '2026-11-05', 'none', NULL, ?, 0, 1))");
        for (int i = 0; i < kExpenses; ++i) {
            e.reset();
            e.bindAll(rowId('c', i), QStringLiteral("bulk %1").arg(i), QString(900, u'n'),
                 std::int64_t(i), std::int64_t(1'760'000'000'000 + i))
                .execute();
        }
        SqlStatement& w = c.cached(
            R"(INSERT INTO "wishlist_items" VALUES (?, 'plan', '', 1, 'USD', 2, NULL, NULL, 0, 5, 0, 1))");
        for (int i = 0; i < kPlans; ++i) {
            w.reset();
            w.bindAll(rowId('d', i)).execute();
        }
    };
    await(a.db.transaction(std::move(fill), kAllTables));

    await(a.engine.syncNow(), std::chrono::seconds(120));
    EXPECT_TRUE(await(a.db.pendingExpenses()).isEmpty());
    EXPECT_TRUE(await(a.db.pendingWishlist()).isEmpty());
    EXPECT_EQ(srv::sql(database, "SELECT COUNT(*) FROM sync_rows")[0][0],
        std::to_string(kExpenses + kPlans));

    await(b.engine.syncNow(), std::chrono::seconds(120));
    const auto got = all<Expense>(b.db, "expenses");
    EXPECT_EQ(got.size(), kExpenses);
    EXPECT_EQ(got, all<Expense>(a.db, "expenses"));
    EXPECT_EQ(all<WishlistItem>(b.db, "wishlist_items").size(), kPlans);
    a.engine.dispose();
    b.engine.dispose();
    EXPECT_EQ(process.stop(), 0);
}

} // namespace
