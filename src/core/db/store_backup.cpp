#include "core/db/store_backup.h"

#include "core/db/job.h"
#include "core/db/off_thread.h"
#include "core/db/search_cache.h"
#include "core/db/sql.h"
#include "core/db/store_error.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <string>

#include <unistd.h>

namespace dravik::detail {

namespace {

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

// What SQLite says went wrong on `db`, or the text of `rc` when there is no handle.
std::string reason(sqlite3* db, int rc)
{
    if (db && sqlite3_errcode(db) != SQLITE_OK)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// One copy under way: the file being written and SQLite's backup object. Everything in it
// is used on the store's worker; ending it there leaves nothing for the destructor, which
// only runs when the store closed before the copy was done.
struct BackupRun {
    QString part;
    sqlite3* dest = nullptr;
    sqlite3_backup* backup = nullptr;

    void end() noexcept
    {
        if (backup)
            sqlite3_backup_finish(backup);
        backup = nullptr;
        if (dest)
            sqlite3_close_v2(dest);
        dest = nullptr;
    }
    ~BackupRun() { end(); }

    [[noreturn]] void fail(const std::string& what, int rc)
    {
        const std::string why = reason(dest, rc);
        end();
        throw StoreError(what + ": " + why);
    }

    void start(SqlConnection& source)
    {
        QFile::remove(part);
        const std::string file = utf8(part);
        const int rc = sqlite3_open_v2(
            file.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            fail("Cannot write " + file, rc);
        // No journal and no syncs while the copy is written: an unfinished copy is thrown
        // away anyway, and the commit at its end would otherwise sync the whole file on the
        // store's worker. It is synced once it is whole, off the worker.
        char* message = nullptr;
        const int quick = sqlite3_exec(dest, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF",
            nullptr, nullptr, &message);
        sqlite3_free(message);
        if (quick != SQLITE_OK)
            fail("Cannot write " + file, quick);
        backup = sqlite3_backup_init(dest, "main", source.handle(), "main");
        if (!backup)
            fail("Cannot start the copy", sqlite3_errcode(dest));
    }

    // One step; true once every page is copied and the file closed.
    bool step(int pages, int& copied, int& total)
    {
        const int rc = sqlite3_backup_step(backup, pages);
        total = sqlite3_backup_pagecount(backup);
        copied = total - sqlite3_backup_remaining(backup);
        if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            return false;
        if (rc != SQLITE_DONE)
            fail("The copy failed", rc);
        const int finished = sqlite3_backup_finish(backup);
        backup = nullptr;
        if (finished != SQLITE_OK)
            fail("The copy failed", finished);
        const int closed = sqlite3_close(dest);
        if (closed != SQLITE_OK)
            fail("The copy failed", closed);
        dest = nullptr;
        return true;
    }
};

struct Step {
    bool done = false;
    int copied = 0;
    int total = 0;
};

// Writes the file's data to disk; a failure shows at the last sync, which is checked.
bool syncToDisk(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
#ifdef __linux__
    return ::fdatasync(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

// Makes the whole copy a snapshot of one file on disk: the store's write-ahead log mode came
// with its first page, so it is set back to a rollback journal, and the file is synced.
QString settle(const QString& path)
{
    sqlite3* db = nullptr;
    const std::string file = utf8(path);
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, &message);
    sqlite3_free(message);
    const QString why = rc == SQLITE_OK ? QString() : QString::fromUtf8(reason(db, rc));
    sqlite3_close(db);
    if (!why.isEmpty())
        return why;
    if (!syncToDisk(path))
        return QStringLiteral("Cannot write ") + path;
    return {};
}

QString checkFile(const QString& path)
{
    sqlite3* db = nullptr;
    const std::string file = utf8(path);
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(reason(db, rc));
        sqlite3_close(db);
        return why;
    }
    QStringList problems;
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const QString line = QString::fromUtf8(text ? text : "");
        if (line != QLatin1String("ok"))
            problems << line;
    }
    if (rc != SQLITE_OK)
        problems << QString::fromUtf8(reason(db, rc));
    else if (sqlite3_errcode(db) != SQLITE_OK && sqlite3_errcode(db) != SQLITE_DONE
        && sqlite3_errcode(db) != SQLITE_ROW)
        problems << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    if (problems.isEmpty()) {
        // A sound file that is not a store (no expenses table) is no snapshot either.
        rc = sqlite3_prepare_v2(db,
            "SELECT count(*) FROM sqlite_schema WHERE type = 'table'"
            " AND name IN ('tags', 'expenses', 'wishlist_items', 'key_values')",
            -1, &s, nullptr);
        const int tables
            = rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        if (tables != 4)
            problems << QStringLiteral("not a Dravik Finance store");
    }
    sqlite3_close(db);
    return problems.isEmpty() ? QStringLiteral("ok") : problems.join(QLatin1String("; "));
}

} // namespace

QCoro::Task<QString> checkStoreFile(QString path)
{
    OffThread<QString> check([path] { return checkFile(path); });
    co_return co_await check;
}

QCoro::Task<> backupStore(
    std::shared_ptr<StoreCore> core, QString path, BackupProgress progress, int pagesPerStep)
{
    auto run = std::make_shared<BackupRun>();
    run->part = path + QStringLiteral(".part");
    try {
        std::function<void(SqlConnection&)> start = [run](SqlConnection& db) { run->start(db); };
        JobAwaiter<void> starting(core, std::move(start), Written());
        co_await starting;
        for (;;) {
            // Each step is a job of its own: what was queued meanwhile runs first.
            std::function<Step(SqlConnection&)> step = [run, pagesPerStep](SqlConnection&) {
                Step s;
                s.done = run->step(pagesPerStep, s.copied, s.total);
                return s;
            };
            JobAwaiter<Step> stepping(core, std::move(step), Written());
            const Step s = co_await stepping;
            if (progress)
                progress(s.copied, s.total);
            if (s.done)
                break;
            // What this step wrote goes to disk now, off the worker, a little at a time: left
            // to pile up, the next sync of the store's own write (which on ext4 commits the
            // journal, and with it the copy's new blocks) would wait for all of it.
            OffThread<void> flush([part = run->part] { syncToDisk(part); });
            co_await flush;
        }
    } catch (...) {
        QFile::remove(run->part);
        throw;
    }
    OffThread<QString> settling([part = run->part] {
        const QString failed = settle(part);
        return failed.isEmpty() ? checkFile(part) : failed;
    });
    const QString verdict = co_await settling;
    if (verdict != QLatin1String("ok")) {
        QFile::remove(run->part);
        throw StoreError("The copy failed its check: " + utf8(verdict));
    }
    QFile::remove(path);
    if (!QFile::rename(run->part, path)) {
        QFile::remove(run->part);
        throw StoreError("Cannot name the copy " + utf8(path));
    }
}

QCoro::Task<> restoreStore(std::shared_ptr<StoreCore> core, QString path)
{
    auto checking = checkStoreFile(path);
    const QString verdict = co_await checking;
    if (verdict != QLatin1String("ok"))
        throw StoreError("The snapshot cannot be used: " + utf8(verdict));
    std::function<void(SqlConnection&)> replace = [path](SqlConnection& db) {
        sqlite3* source = nullptr;
        const std::string file = utf8(path);
        int rc = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = reason(source, rc);
            sqlite3_close(source);
            throw StoreError("Cannot read " + file + ": " + why);
        }
        sqlite3_backup* copy = sqlite3_backup_init(db.handle(), "main", source, "main");
        if (!copy) {
            const std::string why = sqlite3_errmsg(db.handle());
            sqlite3_close(source);
            throw StoreError("Cannot restore: " + why);
        }
        // All pages in one step: one write transaction on the store, whole or not at all.
        rc = sqlite3_backup_step(copy, -1);
        const int finished = sqlite3_backup_finish(copy);
        sqlite3_close(source);
        // Pages copied in are no writes the update hook hears of.
        SearchCache::of(db).forget();
        if (rc != SQLITE_DONE)
            throw StoreError(std::string("Cannot restore: ") + sqlite3_errstr(rc));
        if (finished != SQLITE_OK)
            throw StoreError(std::string("Cannot restore: ") + sqlite3_errmsg(db.handle()));
    };
    JobAwaiter<void> replacing(core, std::move(replace), Written(kAllTables));
    co_await replacing;
}

} // namespace dravik::detail
