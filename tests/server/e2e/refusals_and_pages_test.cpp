// The app's engine against a real server on each backend: a row the server refuses stays on
// its device without holding up the rest, values older stores hold travel unchanged, and a
// first pull of many pages ends in one sync.
#include "core/db/database.h"
#include "core/sync/qstring_printer.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_keys.h"
#include "core/utils/fake_clock.h"
#include "e2e_device.h"
#include "harness/server_harness.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dravik;
using dravik::test::await;
using dravik::test::Device;
namespace srv = dravik::server::test;

namespace {

enum class Backend { sqlite, postgres };

QString rowId(int n)
{
    return QStringLiteral("e0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

ExpensesCompanion expense(const QString& id, const QString& title)
{
    ExpensesCompanion c;
    c.id = id;
    c.title = title;
    c.amountMinor = std::int64_t(1500);
    c.currency = QStringLiteral("RUB");
    c.spentOn = QStringLiteral("2026-12-15");
    c.updatedAtMs = std::int64_t(0);
    return c;
}

class RefusalsAndPages : public test::TempDirTest, public ::testing::WithParamInterface<Backend> {
protected:
    // A server of the test's backend with these further flags; its address.
    QString startServer(std::vector<std::string> flags = {})
    {
        std::vector<std::string> args = {"--port", "0", "--mail-log", mailLog};
        if (GetParam() == Backend::postgres) {
            pg = std::make_unique<srv::PostgresDatabase>();
            database = pg->setting();
            args.insert(args.end(), {"--secret-file", folder.path("secret")});
        } else {
            database = folder.path("sync.sqlite");
        }
        args.insert(args.end(), {"--database", database});
        args.insert(args.end(), flags.begin(), flags.end());
        server = std::make_unique<srv::ServerProcess>(args, folder.path("server.log"));
        return QStringLiteral("http://127.0.0.1:%1").arg(server->port());
    }

    void signIn(Device& d, const QString& url)
    {
        test::signIn(d, url, mailLog, database, "carol@example.com");
    }

    std::optional<Expense> one(Device& d, const QString& id)
    {
        const QList<Expense> rows = await(d.db.expensesByIdsOnce({id}));
        if (rows.isEmpty())
            return std::nullopt;
        return rows.front();
    }

    void TearDown() override
    {
        if (server) {
            EXPECT_EQ(server->stop(), 0);
        }
        server.reset();
        pg.reset();
    }

    FakeClock fake{1'760'000'000'000'000};
    srv::TempFolder folder;
    std::string mailLog = folder.path("mail.log");
    std::string database;
    std::unique_ptr<srv::PostgresDatabase> pg;
    std::unique_ptr<srv::ServerProcess> server;
};

TEST_P(RefusalsAndPages, ARefusedRowStaysOnItsDeviceWithoutHoldingUpTheRest)
{
    const QString url = startServer();
    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    signIn(a, url);
    signIn(b, url);

    // One title past the server's limit beside a good row, in one push.
    const QString tooLong(501, u'x');
    await(a.db.upsertExpense(expense(rowId(1), tooLong)));
    await(a.db.upsertExpense(expense(rowId(2), QStringLiteral("good"))));
    await(a.engine.syncNow());

    std::optional<Expense> refused = one(a, rowId(1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->title, tooLong);
    EXPECT_TRUE(refused->pending);
    EXPECT_FALSE(one(a, rowId(2))->pending);
    SyncBacklog backlog = await(a.db.syncBacklogOnce());
    EXPECT_EQ(backlog.pending, 0);
    ASSERT_EQ(backlog.refused.size(), 1);
    EXPECT_EQ(backlog.refused.front().expense->id, rowId(1));
    EXPECT_FALSE(backlog.refused.front().error.isEmpty());
    // Not in the next push, and never on the other device.
    EXPECT_TRUE(await(a.db.pendingExpensesAfter(QString(), 100)).isEmpty());

    // The other device's changes keep arriving, and A's later ones keep going out.
    fake.setNowMs(fake.nowMs() + 10);
    await(b.db.upsertExpense(expense(rowId(3), QStringLiteral("from b"))));
    await(b.engine.syncNow());
    await(a.db.upsertExpense(expense(rowId(4), QStringLiteral("later on a"))));
    await(a.engine.syncNow());
    EXPECT_TRUE(one(a, rowId(3)));
    await(b.engine.syncNow());
    EXPECT_TRUE(one(b, rowId(2)));
    EXPECT_TRUE(one(b, rowId(4)));
    EXPECT_FALSE(one(b, rowId(1)));
    EXPECT_EQ(await(a.db.syncBacklogOnce()).refused.size(), 1);

    // Edited to a length the server takes, it is tried again and goes through.
    fake.setNowMs(fake.nowMs() + 10);
    const QString fits(500, u'y');
    await(a.db.upsertExpense(expense(rowId(1), fits)));
    EXPECT_EQ(await(a.db.syncBacklogOnce()).pending, 1);
    await(a.engine.syncNow());
    backlog = await(a.db.syncBacklogOnce());
    EXPECT_EQ(backlog, SyncBacklog());
    EXPECT_FALSE(one(a, rowId(1))->pending);
    await(b.engine.syncNow());
    ASSERT_TRUE(one(b, rowId(1)));
    EXPECT_EQ(one(b, rowId(1))->title, fits);
}

// A refused row the person deletes instead: the deletion keeps only what the server holds,
// so it goes through and reaches the other device; the row stays deleted everywhere.
TEST_P(RefusalsAndPages, DeletingARefusedRowSyncsTheDeletion)
{
    const QString url = startServer();
    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    signIn(a, url);
    signIn(b, url);
    await(a.db.upsertExpense(expense(rowId(1), QStringLiteral("short"))));
    await(a.engine.syncNow());
    await(b.engine.syncNow());
    ASSERT_TRUE(one(b, rowId(1)));

    // An old store's over-long text, refused, then deleted.
    fake.setNowMs(fake.nowMs() + 10);
    const QString tooLong = QString(500, u'x') + QString::fromUtf8("ёёё");
    await(a.db.upsertExpense(expense(rowId(1), tooLong)));
    await(a.engine.syncNow());
    ASSERT_EQ(await(a.db.syncBacklogOnce()).refused.size(), 1);
    fake.setNowMs(fake.nowMs() + 10);
    await(a.db.softDeleteExpense(rowId(1)));
    await(a.engine.syncNow());
    EXPECT_EQ(await(a.db.syncBacklogOnce()), SyncBacklog());
    EXPECT_EQ(one(a, rowId(1))->title, QString(500, u'x'));
    await(b.engine.syncNow());
    ASSERT_TRUE(one(b, rowId(1)));
    EXPECT_TRUE(one(b, rowId(1))->deleted);
}

// A store written by an older release may hold values the four-valued forms never had.
TEST_P(RefusalsAndPages, AnOldStoresOtherCurrencyAndRecurrenceReachTheSecondDeviceUnchanged)
{
    const QString url = startServer();
    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    signIn(a, url);
    signIn(b, url);
    auto old = [](SqlConnection& c) {
        c.execute(R"(INSERT INTO "expenses" VALUES ('eur-1', 'Cafe', '', 1250, 'EUR', NULL,)"
                  R"( '2026-11-05', 'none', NULL, 1760000000001, 0, 1))");
        c.execute(R"(INSERT INTO "expenses" VALUES ('rule-daily', 'Gym', 'n', 900, 'RUB', NULL,)"
                  R"( '2026-10-01', 'daily', '2027-01-01', 1760000000002, 0, 1))");
    };
    await(a.db.transaction(std::move(old), TableSet(Table::expenses)));
    await(a.engine.syncNow());
    EXPECT_EQ(await(a.db.syncBacklogOnce()), SyncBacklog());

    await(b.engine.syncNow());
    const QList<Expense> got
        = await(b.db.expensesByIdsOnce({QStringLiteral("eur-1"), QStringLiteral("rule-daily")}));
    ASSERT_EQ(got.size(), 2);
    QList<Expense> sent
        = await(a.db.expensesByIdsOnce({QStringLiteral("eur-1"), QStringLiteral("rule-daily")}));
    const auto byId = [](const Expense& x, const Expense& y) { return x.id < y.id; };
    QList<Expense> received = got;
    std::sort(received.begin(), received.end(), byId);
    std::sort(sent.begin(), sent.end(), byId);
    EXPECT_EQ(received, sent);
    EXPECT_EQ(received[0].currency, u"EUR");
    EXPECT_EQ(received[1].recurrence, u"daily");
}

// Pages far smaller than the history: the second device's first sync still ends with all of
// it, each page stored with its cursor.
TEST_P(RefusalsAndPages, AFirstPullOfManyPagesEndsInOneSync)
{
    const QString url = startServer({"--pull-page-rows", "7"});
    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    signIn(a, url);
    signIn(b, url);
    constexpr int kRows = 50;
    for (int i = 0; i < kRows; ++i) {
        fake.setNowMs(fake.nowMs() + 1);
        await(a.db.upsertExpense(expense(rowId(100 + i), QStringLiteral("row %1").arg(i))));
    }
    await(a.engine.syncNow());

    await(b.engine.syncNow());
    QStringList ids;
    for (int i = 0; i < kRows; ++i)
        ids << rowId(100 + i);
    const QList<Expense> got = await(b.db.expensesByIdsOnce(ids));
    EXPECT_EQ(got.size(), kRows);
    for (const Expense& e : got)
        EXPECT_FALSE(e.pending);
    // Up to date: the next sync brings nothing and leaves the cursor where it is.
    const std::optional<QString> cursor = await(b.db.getValue(sync_keys::cursor));
    await(b.engine.syncNow());
    EXPECT_EQ(await(b.db.getValue(sync_keys::cursor)), cursor);
}

std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::sqlite ? "sqlite" : "postgres";
}

INSTANTIATE_TEST_SUITE_P(
    Backends, RefusalsAndPages, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
