// A kill in mid-import: a child process imports many rows in slices and is stopped with
// SIGKILL at random moments. After each, the store opened again (as the next start does) must
// pass SQLite's integrity check and hold either the whole import, with its tag, or none of it,
// nothing held, and nothing pending that the import does not account for.
#include "core/db/database.h"
#include "core/utils/clock.h"
#include "support/async.h"
#include "support/sqlite_file.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace dravik {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRows = 10'000;
#else
constexpr int kRows = 100'000;
#endif

struct Seen {
    std::string integrity;
    std::int64_t expenses = -1;
    std::int64_t tags = -1;
    std::int64_t held = -1;
};

// Read with SQLite itself, once the store has been opened again and closed.
Seen inspect(const QString& file)
{
    const test::SqliteFile db(file);
    if (!db.isOpen())
        return {};
    return {db.text("PRAGMA integrity_check"), db.number(R"(SELECT COUNT(*) FROM "expenses")"),
        db.number(R"(SELECT COUNT(*) FROM "tags")"),
        db.number(R"(SELECT COUNT(*) FROM "import_held_rows")")};
}

// Opens the store as the next start does; gives what it would push.
std::int64_t reopen(const QString& file)
{
    SystemClock clock;
    AppDatabase db(file, clock);
    return test::await(db.syncBacklogOnce(), std::chrono::minutes(2)).pending;
}

class KillMidImport : public test::TempDirTest { };

TEST_F(KillMidImport, TheImportIsAllThereOrNotAtAllAfterTheNextOpen)
{
    // One run to the end: how long an import takes here, and what a whole one leaves.
    const QString whole = path("whole.sqlite");
    QProcess child;
    child.start(IMPORT_CHILD, {whole, QString::number(kRows)});
    ASSERT_TRUE(child.waitForReadyRead(120'000));
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(child.waitForFinished(300'000));
    const qint64 importMs = std::max<qint64>(t.elapsed(), 1);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_EQ(reopen(whole), kRows + 1);
    const Seen done = inspect(whole);
    ASSERT_EQ(done.integrity, "ok");
    ASSERT_EQ(done.expenses, kRows);
    ASSERT_EQ(done.tags, 1);
    ASSERT_EQ(done.held, 0);

    std::mt19937 rng(20270103);
    int none = 0;
    for (int run = 0; run < 12; ++run) {
        const QString file = path(QStringLiteral("run%1.sqlite").arg(run));
        QProcess p;
        p.start(IMPORT_CHILD, {file, QString::number(kRows)});
        ASSERT_TRUE(p.waitForReadyRead(120'000));
        // Anywhere from the start of the import to a little past its usual end.
        const int delay = std::uniform_int_distribution<int>(0, int(importMs * 11 / 10))(rng);
        if (delay > 0)
            p.waitForFinished(delay);
        p.kill(); // SIGKILL
        p.waitForFinished(30'000);
        SCOPED_TRACE(
            "run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " ms");
        const std::int64_t pending = reopen(file);
        const Seen seen = inspect(file);
        EXPECT_EQ(seen.integrity, "ok");
        EXPECT_EQ(seen.held, 0);
        if (seen.expenses == 0) {
            EXPECT_EQ(seen.tags, 0);
            EXPECT_EQ(pending, 0);
            ++none;
        } else {
            EXPECT_EQ(seen.expenses, kRows);
            EXPECT_EQ(seen.tags, 1);
            EXPECT_EQ(pending, kRows + 1);
        }
    }
    // Most kills land before the import is whole; the check above held for each.
    EXPECT_GT(none, 0);
}

} // namespace
} // namespace dravik
