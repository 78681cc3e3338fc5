// A kill in mid-write: a child process applies a 100 000-row answer and is stopped with
// SIGKILL at random moments. Each time the file must pass SQLite's integrity check and hold
// either the whole answer with its cursor, or none of it.
#include "qstring_printer.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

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
    Seen out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    auto text = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string value = "(none)";
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return value;
    };
    // Opening read-write lets SQLite roll back the journal a killed writer left behind.
    out.integrity = text("PRAGMA integrity_check");
    const std::string count = text("SELECT COUNT(*) FROM \"expenses\"");
    out.rows = count == "(none)" ? -1 : std::stoll(count);
    out.cursor = text(R"(SELECT "value" FROM "key_values" WHERE "key" = 'sync.cursor')");
    sqlite3_close(db);
    return out;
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
