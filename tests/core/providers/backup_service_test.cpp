// The run's snapshots: taken into the data folder's "backups", pruned only after a checked
// snapshot, a failure kept with its reason, and a restore that reloads the run's state.

#include "providers_fixture.h"

#include "core/providers/backup_plan.h"
#include "core/providers/backup_service.h"
#include "core/providers/sync_controller_node.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

class BackupServiceTest : public ProvidersTest {
protected:
    void SetUp() override
    {
        appData = path(QStringLiteral("data"));
        ProvidersTest::SetUp();
    }
    std::shared_ptr<BackupService> service() { return container->read(backupServiceProvider); }
    QStringList monthIds()
    {
        QStringList out;
        for (const Expense& e :
            container->read(monthExpensesProvider).valueOrNull().value_or(QList<Expense>()))
            out << e.id;
        return out;
    }
};

TEST_F(BackupServiceTest, SnapshotIsListedAndOnlyThenAreOlderOnesPruned)
{
    put(expense(QStringLiteral("a"), QStringLiteral("2024-03-10")));
    const QString folder = QDir(appData).filePath(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Eight older daily snapshots: with today's, the oldest two fall out of the last 7 days
    // and out of the last 4 weeks.
    QStringList old;
    for (int d = 1; d <= 8; ++d) {
        old << snapshotFileName(QDateTime(QDate(2024, 3, d), QTime(12, 0), Qt::UTC));
        QFile f(QDir(folder).filePath(old.last()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    await(service()->backupNow());

    EXPECT_TRUE(service()->lastError().isEmpty()) << service()->lastError().toStdString();
    const QList<SnapshotInfo> list = service()->snapshots();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().takenAt.toMSecsSinceEpoch(), clock.nowMs() / 1000 * 1000);
    EXPECT_GT(list.first().sizeBytes, 0);
    EXPECT_EQ(list.size(), 7);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(old[0])));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(old[1])));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(old[2])));
}

TEST_F(BackupServiceTest, FailureIsKeptWithItsReasonAndTheStoreGoesOn)
{
    // The data folder is a file: "backups" cannot be made in it.
    closeSession();
    appData = path(QStringLiteral("data-file"));
    QFile f(appData);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    openSession({syncSchedulerProvider.overrideWithValue(scheduler)});

    put(expense(QStringLiteral("a"), QStringLiteral("2024-03-10")));
    await(service()->backupNow());
    EXPECT_NE(service()->lastError().indexOf(QStringLiteral("Cannot create the folder")), -1)
        << service()->lastError().toStdString();
    EXPECT_FALSE(service()->running());
    EXPECT_TRUE(service()->snapshots().isEmpty());
    put(expense(QStringLiteral("b"), QStringLiteral("2024-03-11")));
    EXPECT_EQ(await(db().expensesByIdsOnce({QStringLiteral("a"), QStringLiteral("b")})).size(), 2);
}

TEST_F(BackupServiceTest, RestoreKeepsACopyReplacesTheStoreAndReloadsTheRun)
{
    put(expense(QStringLiteral("before"), QStringLiteral("2024-03-10")));
    await(service()->backupNow());
    const QString snapshot = service()->snapshots().first().fileName;

    clock.advance(std::chrono::minutes(5));
    await(db().softDeleteExpense(QStringLiteral("before")));
    put(expense(QStringLiteral("after"), QStringLiteral("2024-03-11")));
    ASSERT_TRUE(waitUntil([&] { return monthIds() == QStringList{"after"}; }));
    AppDatabase* oldStore = &db();
    // The controller exists before the restore, on the store as it was.
    EXPECT_EQ(await(foregroundSync(*container)), std::nullopt);
    const int syncsBefore = scheduler->calls;

    bool restored = false;
    QObject::connect(service().get(), &BackupService::restored, [&] { restored = true; });
    await(service()->restore(snapshot));

    EXPECT_TRUE(restored);
    EXPECT_NE(&db(), oldStore) << "the store was not opened anew";
    EXPECT_TRUE(waitUntil([&] { return monthIds() == QStringList{"before"}; }));
    EXPECT_GT(scheduler->calls, syncsBefore);
    // The sync controller works on the new store too (the old one is closed).
    EXPECT_EQ(await(foregroundSync(*container)), std::nullopt);
    EXPECT_EQ(container->read(syncControllerProvider), SyncStatus::offline);
    // The store as it was before the restore is kept, and restores in turn.
    const QList<SnapshotInfo> list = service()->snapshots();
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list.first().beforeRestore);
    await(service()->restore(list.first().fileName));
    EXPECT_TRUE(waitUntil([&] { return monthIds() == QStringList{"after"}; }));
}

TEST_F(BackupServiceTest, RestoreRefusesNamesThatAreNotSnapshotsOfTheFolder)
{
    put(expense(QStringLiteral("a"), QStringLiteral("2024-03-10")));
    for (const char* name : {"../tallo.sqlite", "tallo.sqlite", "tallo-20240315T120000Z.sqlite"})
        EXPECT_THROW(await(service()->restore(QString::fromLatin1(name))), StoreError) << name;
    EXPECT_EQ(await(db().expensesByIdsOnce({QStringLiteral("a")})).size(), 1);
}

} // namespace
} // namespace dravik::test
