// Snapshots of the store through SQLite's online backup and their restore, on real files;
// each snapshot is also read back with the sqlite3 program.

#include "store_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace dravik::test {
namespace {

// What the sqlite3 program prints for `sql` on `file` (trimmed), read-only.
QString sqlite3Says(const QString& file, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
    // A program that is missing, fails or runs over 30 seconds gives its failure as text, so the
    // comparison in the caller fails and prints that text instead of a bare mismatch.
    if (!p.waitForFinished(30'000) || p.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class BackupTest : public StoreTest {
protected:
    // `count` expenses in one transaction, with titles long enough to fill many pages.
    void fill(int count)
    {
        await(db->transaction(
            [count](SqlConnection& c) {
                auto& ins = c.cached(
                    R"(INSERT INTO "expenses" ("id", "title", "amount_minor",)"
                    R"( "currency", "spent_on", "updated_at_ms") VALUES (?, ?, ?, 'RUB', '2026-03-01', 1))");
                for (int i = 0; i < count; ++i) {
                    // One cached statement serves all the rows. It is reset before each new set of
                    // bindings, since SQLite refuses to bind a statement that is still in the
                    // middle of a run.
                    ins.reset();
                    // Each title is one letter repeated 200 times, so 3000 rows hold 600,000
                    // characters and a copy of 8 pages at a time takes more than a few steps.
                    ins.bindAll(QStringLiteral("seed-%1").arg(i),
                           QString(200, QChar(u'a' + i % 26)), std::int64_t(i))
                        .execute();
                }
            },
            Table::expenses));
    }
    std::int64_t liveCount()
    {
        // Counts the rows of the open store, soft-deleted ones included. An aggregate without
        // GROUP BY always yields one row, so the optional from first() has a value to dereference.
        return await(db->transaction(
            [](SqlConnection& c) {
                return *c.prepare(R"(SELECT count(*) AS "n" FROM "expenses")")
                            .first([](const SqlRow& r) { return r.int64("n"); });
            },
            TableSet()));
    }
};

TEST_F(BackupTest, SnapshotTakenWhileWritesRunIsWholeAndHoldsEveryWriteMadeBeforeItsEnd)
{
    fill(3000);
    const QString snapshot = path(QStringLiteral("snap.sqlite"));
    std::vector<QCoro::Task<>> writes;
    QStringList written;
    int steps = 0;
    // A write queued after each step but the last runs before the next step, while the
    // copy is half done.
    auto progress = [&](int copied, int total) {
        ++steps;
        // When copied reaches total the copy is over. A write queued then would not have to be in
        // the snapshot, and the counts below could not be exact.
        if (copied >= total)
            return;
        const QString id = QStringLiteral("during-%1").arg(steps);
        written << id;
        // The task is kept, not awaited: the callback cannot wait, and the call itself sets the
        // write going because QCoro tasks start at once.
        writes.push_back(db->upsertExpense(expense(id, QStringLiteral("2026-03-02"), steps)));
    };
    await(db->backupTo(snapshot, progress, /*pagesPerStep=*/8));
    for (auto& w : writes)
        await(std::move(w));
    // Without this the test could pass on nothing: a copy made in one step would queue no write,
    // and the counts below would hold with written empty.
    ASSERT_GT(written.size(), 5) << "the copy was not made in steps";

    EXPECT_EQ(sqlite3Says(snapshot, QStringLiteral("PRAGMA integrity_check;")), "ok");
    // The WAL mode is recorded in the database file, so "delete" shows that the snapshot is a
    // plain single file that needs no -wal file beside it.
    EXPECT_EQ(sqlite3Says(snapshot, QStringLiteral("PRAGMA journal_mode;")), "delete");
    EXPECT_EQ(sqlite3Says(snapshot, QStringLiteral("SELECT count(*) FROM expenses;")),
        QString::number(3000 + written.size()));
    EXPECT_EQ(sqlite3Says(snapshot,
                  QStringLiteral("SELECT count(*) FROM expenses WHERE id LIKE 'during-%';")),
        QString::number(written.size()));
    EXPECT_FALSE(QFileInfo::exists(snapshot + ".part"));
    EXPECT_EQ(liveCount(), 3000 + written.size());
}

TEST_F(BackupTest, FailedSnapshotLeavesNoFileAndTheStoreAsItWas)
{
    fill(50);
    // A folder that cannot exist (its parent is a file) fails whoever runs the tests.
    QFile blocker(path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString snapshot = path(QStringLiteral("not-a-folder/snap.sqlite"));
    try {
        await(db->backupTo(snapshot));
        FAIL() << "the backup did not fail";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("unable to open"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    EXPECT_EQ(liveCount(), 50);
    await(db->upsertExpense(expense(QStringLiteral("after"), QStringLiteral("2026-03-03"))));
    EXPECT_EQ(liveCount(), 51);
}

TEST_F(BackupTest, RestoreBringsTheSnapshotBackAndTheQueriesFollow)
{
    await(db->upsertExpense(expense(QStringLiteral("kept"), QStringLiteral("2026-03-05"))));
    await(db->setValue(QStringLiteral("budget.RUB"), QStringLiteral("1000")));
    const QString snapshot = path(QStringLiteral("snap.sqlite"));
    await(db->backupTo(snapshot));

    await(db->softDeleteExpense(QStringLiteral("kept")));
    await(db->upsertExpense(expense(QStringLiteral("later"), QStringLiteral("2026-03-06"))));
    await(db->setValue(QStringLiteral("budget.RUB"), QStringLiteral("5")));

    QList<Expense> seen;
    auto sub = db->watchExpensesBetween(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"))
                   .subscribe([&](const QList<Expense>& rows) { seen = rows; }, nullptr);
    // This result, with "kept" deleted and "later" added, must be in before the restore starts, so
    // that the next one can only come from the restore itself.
    ASSERT_TRUE(waitUntil([&] { return ids(seen) == QStringList{"later"}; }));

    await(db->restoreFrom(snapshot));
    // The restore replaces and does not merge: "later" goes, and "kept" is back although its
    // deletion was the newer change.
    EXPECT_TRUE(waitUntil([&] { return ids(seen) == QStringList{"kept"}; }));
    EXPECT_EQ(await(db->getValue(QStringLiteral("budget.RUB"))), QStringLiteral("1000"));
    sub.cancel();
}

TEST_F(BackupTest, RestoreOfAFileThatIsNoSoundStoreIsRefusedAndChangesNothing)
{
    await(db->upsertExpense(expense(QStringLiteral("mine"), QStringLiteral("2026-03-05"))));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray torn;
    {
        // A real snapshot cut in half.
        const QString whole = path(QStringLiteral("whole.sqlite"));
        await(db->backupTo(whole));
        QFile f(whole);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        torn = f.readAll();
        // The first half keeps the valid SQLite header, so this file looks like a database at its
        // start, unlike the garbage one.
        torn.truncate(torn.size() / 2);
    }
    const std::vector<Case> cases = {
        {"garbage", QByteArray(8192, 'x')},
        {"torn", torn},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + ".sqlite");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_THROW(await(db->restoreFrom(file)), StoreError) << c.name;
        // The row is read again after each case, so a refusal that came after the store was
        // already touched would show.
        EXPECT_EQ(ids(await(db->expensesByIdsOnce({QStringLiteral("mine")}))), QStringList{"mine"})
            << c.name;
    }
}

} // namespace
} // namespace dravik::test
