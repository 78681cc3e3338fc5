// A kill in mid-write: a child process applies a 100 000-row answer and is stopped with
// SIGKILL at random moments. Each time the file must pass SQLite's integrity check and hold
// either the whole answer with its cursor, or none of it.
#include "qstring_printer.h"
#include "support/sqlite_file.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr int kRows = 100'000;

struct Seen {
    std::string integrity;
    std::int64_t rows = -1;
    std::string cursor;
};

Seen inspect(const QString& file)
{
    const dravik::test::SqliteFile db(file);
    if (!db.isOpen())
        return {};
    return {db.text("PRAGMA integrity_check"), db.number(R"(SELECT COUNT(*) FROM "expenses")"),
        db.text(R"(SELECT "value" FROM "key_values" WHERE "key" = 'sync.cursor')")};
}

class KillMidApply : public dravik::test::TempDirTest { };

} // namespace

TEST_F(KillMidApply, TheAnswerAndItsCursorAreAllThereOrNotAtAll)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers one apply of 100 000 rows takes tens of seconds; the Release
    // build runs this test (the store's own code is the same).
    GTEST_SKIP() << "runs in the Release build";
#endif
    // One run to the end: how long an apply takes here, and what a whole one leaves.
    const QString whole = path("whole.sqlite");
    QProcess child;
    QElapsedTimer t;
    child.start(SYNC_APPLY_CHILD, {whole, QString::number(kRows)});
    ASSERT_TRUE(child.waitForReadyRead(120'000));
    t.start();
    ASSERT_TRUE(child.waitForFinished(300'000));
    const qint64 applyMs = std::max<qint64>(t.elapsed(), 1);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const Seen done = inspect(whole);
    ASSERT_EQ(done.integrity, "ok");
    ASSERT_EQ(done.rows, kRows);
    ASSERT_EQ(done.cursor, std::to_string(kRows));

    std::mt19937 rng(20261215);
    int partial = 0, complete = 0;
    for (int run = 0; run < 20; ++run) {
        const QString file = path(QStringLiteral("run%1.sqlite").arg(run));
        QProcess p;
        p.start(SYNC_APPLY_CHILD, {file, QString::number(kRows)});
        ASSERT_TRUE(p.waitForReadyRead(120'000));
        // Anywhere from the start of the transaction to a little past its usual end.
        const int delay = std::uniform_int_distribution<int>(0, int(applyMs * 11 / 10))(rng);
        if (delay > 0)
            p.waitForFinished(delay);
        p.kill(); // SIGKILL
        p.waitForFinished(30'000);
        const Seen seen = inspect(file);
        SCOPED_TRACE(
            "run " + std::to_string(run) + ", killed after " + std::to_string(delay) + " ms");
        EXPECT_EQ(seen.integrity, "ok");
        if (seen.rows == 0) {
            EXPECT_EQ(seen.cursor, "(none)");
            ++partial;
        } else {
            EXPECT_EQ(seen.rows, kRows);
            EXPECT_EQ(seen.cursor, std::to_string(kRows));
            ++complete;
        }
    }
    // Most kills land inside the transaction; the check above held for each.
    EXPECT_GT(partial, 0);
}
