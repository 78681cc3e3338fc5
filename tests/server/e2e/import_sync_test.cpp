// An import against a real server: while its rows are held (staged, then released into the
// expenses) a sync pushes none of them, though it pushes a quick-add made meanwhile; once the
// import is whole the next syncs bring all of it, with its tag, to the other device.
#include "core/db/database.h"
#include "core/import/import_file.h"
#include "core/import/import_store.h"
#include "core/sync/qstring_printer.h"
#include "core/utils/fake_clock.h"
#include "e2e_device.h"
#include "harness/server_harness.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::import;
using dravik::test::await;
using dravik::test::Device;
using dravik::test::signIn;
namespace srv = dravik::server::test;

namespace {

class ImportAgainstServer : public test::TempDirTest {
protected:
    FakeClock fake{1'760'000'000'000'000};
};

TEST_F(ImportAgainstServer, SyncPushesNoRowOfAnUnfinishedImport)
{
    srv::TempFolder folder;
    const std::string database = folder.path("sync.sqlite");
    const std::string mailLog = folder.path("mail.log");
    srv::ServerProcess process(
        {"--port", "0", "--database", database, "--mail-log", mailLog}, folder.path("server.log"));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(process.port());
    Device a(path("a.sqlite"), fake);
    Device b(path("b.sqlite"), fake);
    for (Device* d : {&a, &b})
        ASSERT_NO_FATAL_FAILURE(signIn(*d, url, mailLog, database, "dana@example.com"));

    // More rows than one push request takes, so a push would go out in several pages.
    constexpr int kRows = 2500;
    QList<PlannedRow> rows;
    for (int i = 0; i < kRows; ++i) {
        PlannedRow r;
        r.spentOn = QStringLiteral("2026-05-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        r.amountMinor = 100 + i;
        r.currency = QStringLiteral("EUR");
        r.title = QStringLiteral("Imported %1").arg(i);
        r.tagName = QStringLiteral("Bank");
        rows.append(r);
    }
    const NewTag tag{QStringLiteral("b0000000-0000-4000-8000-000000000001"), QStringLiteral("Bank"),
        QStringLiteral("#419AED")};
    const QHash<QString, QString> tagIds = {{tagKey(tag.name), tag.id}};
    auto progress = std::make_shared<ImportProgress>();

    // Staged, and synced: nothing of it goes.
    const std::shared_ptr<HeldImport> held = await(stageImport(a.db, rows, tagIds, progress));
    ASSERT_TRUE(held);
    ExpensesCompanion quick;
    quick.id = QStringLiteral("a0000000-0000-4000-8000-000000000001");
    quick.title = QStringLiteral("Coffee");
    quick.amountMinor = std::int64_t(250);
    quick.currency = QStringLiteral("EUR");
    quick.spentOn = QStringLiteral("2026-05-02");
    quick.updatedAtMs = std::int64_t(0);
    await(a.db.upsertExpense(quick));
    await(a.engine.syncNow());
    // Released into A's expenses, and synced again: still nothing of it goes.
    ASSERT_TRUE(await(releaseImport(a.db, held, progress)));
    EXPECT_EQ(await(a.db.expensesByIdsOnce(held->expenseIds)).size(), kRows);
    await(a.engine.syncNow());
    await(b.engine.syncNow());
    QList<Expense> onB = await(b.db.allExpensesOnce());
    ASSERT_EQ(onB.size(), 1);
    EXPECT_EQ(onB.front().id, quick.id.value());

    // Whole: the next syncs carry it all.
    const ImportOutcome out = await(finishImport(a.db, held, {tag}, progress));
    ASSERT_FALSE(out.cancelled);
    await(a.engine.syncNow());
    await(b.engine.syncNow());
    onB = await(b.db.allExpensesOnce());
    EXPECT_EQ(onB.size(), kRows + 1);
    const QList<Expense> imported = await(b.db.expensesByIdsOnce(out.expenseIds));
    ASSERT_EQ(imported.size(), kRows);
    for (const Expense& e : imported)
        ASSERT_EQ(e.tagId, tag.id);
    EXPECT_EQ(await(a.db.syncBacklogOnce()).pending, 0);
}

} // namespace
