/*
 * Keeps the rows of an unfinished import on record, so that they can be taken back. Rows go in
 * through stage(), are copied to "expenses" by rowid range with release(), and can be deleted
 * there again with unrelease(). forgetAll() ends the hold by renaming the table, after which
 * clearRetired() deletes the old rows in batches. recoverAtOpen() is the one function here that
 * opens a transaction; the others run in whatever the caller has open.
 */
#include "core/db/import_hold.h"

#include "core/db/sql.h"

#include <QLockFile>

#include <sqlite3.h>

namespace dravik::import_hold {

std::unique_ptr<QLockFile> tryClaim(SqlConnection& db)
{
    // SQLite gives an empty name or null for a database in memory, and the path then stays empty.
    const char* file = sqlite3_db_filename(db.handle(), "main");
    const QString path
        = file && *file ? QString::fromUtf8(file) + QStringLiteral(".import-lock") : QString();
    auto lock = std::make_unique<QLockFile>(path);
    if (path.isEmpty())
        return lock;
    // Only a dead owner makes the lock stale: an import may well run longer than any age.
    lock->setStaleLockTime(0);
    // Tries once without waiting. Null also comes back when the lock file cannot be created, for
    // instance in a read-only folder. The lock is let go when the returned object is destroyed.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool any(SqlConnection& db)
{
    return db.cached(R"(SELECT EXISTS (SELECT 1 FROM "import_held_rows") AS "held")")
        .first([](const SqlRow& r) { return r.boolean("held"); })
        .value_or(false);
}

bool holds(SqlConnection& db, const QString& id)
{
    SqlStatement& st = db.cached(R"(SELECT 1 AS "held" FROM "import_held_rows" WHERE "id" = ?)");
    st.reset();
    // No matching row means no value, hence false.
    return st.bindAll(id).first([](const SqlRow&) { return true; }).value_or(false);
}

std::int64_t stage(SqlConnection& db, const QString& id, const QString& title, const QString& note,
    std::int64_t amountMinor, const QString& currency, const std::optional<QString>& tagId,
    const QString& spentOn, const QString& recurrence, std::int64_t stampMs)
{
    SqlStatement& st
        = db.cached(R"(INSERT INTO "import_held_rows" ("id", "title", "note",)"
                    R"( "amount_minor", "currency", "tag_id", "spent_on",)"
                    R"( "recurrence", "updated_at_ms") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))");
    st.reset();
    st.bindAll(id, title, note, amountMinor, currency, tagId, spentOn, recurrence, stampMs)
        .execute();
    // Must follow the insert directly, as another insert on this connection would change the
    // answer. The table has no integer key, so a VACUUM may renumber these places.
    return sqlite3_last_insert_rowid(db.handle());
}

// Both ends are included: after 1 to 500 the next slice starts at 501. The constants 0 and 1 fill
// "deleted" and "pending".
void release(SqlConnection& db, std::int64_t first, std::int64_t last)
{
    SqlStatement& st = db.cached(
        R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency", "tag_id",)"
        R"( "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
        R"( SELECT "id", "title", "note", "amount_minor", "currency", "tag_id", "spent_on",)"
        R"( "recurrence", "updated_at_ms", 0, 1 FROM "import_held_rows")"
        R"( WHERE "rowid" BETWEEN ? AND ?)");
    st.reset();
    st.bindAll(first, last).execute();
}

void unrelease(SqlConnection& db, std::int64_t first, std::int64_t last)
{
    // Goes by id, so staged rows that were never released simply match nothing, and the held rows
    // themselves stay.
    SqlStatement& st
        = db.cached(R"(DELETE FROM "expenses" WHERE "id" IN)"
                    R"( (SELECT "id" FROM "import_held_rows" WHERE "rowid" BETWEEN ? AND ?))");
    st.reset();
    st.bindAll(first, last).execute();
}

void forgetAll(SqlConnection& db)
{
    // Rows left retired by an earlier import go with it now: few, or none.
    db.execute(R"(DROP TABLE IF EXISTS "import_retired_rows")");
    db.execute(R"(ALTER TABLE "import_held_rows" RENAME TO "import_retired_rows")");
    // Made again at once, because stage(), any() and the push condition all name this table.
    db.execute(kCreateImportHeldRows);
}

bool clearRetired(SqlConnection& db, int rows)
{
    const bool exists
        = db.cached(R"(SELECT EXISTS (SELECT 1 FROM "sqlite_schema")"
                    R"( WHERE "type" = 'table' AND "name" = 'import_retired_rows') AS "e")")
              .first([](const SqlRow& r) { return r.boolean("e"); })
              .value_or(false);
    // Checked first, since preparing the delete would fail without the table.
    if (!exists)
        return false;
    SqlStatement st
        = db.prepare(R"(DELETE FROM "import_retired_rows" WHERE "rowid" IN)"
                     R"( (SELECT "rowid" FROM "import_retired_rows" ORDER BY "rowid" LIMIT ?))");
    st.bindAll(rows).execute();
    // With 1200 rows and a limit of 500, three calls delete 500, 500 and 200 and give true; the
    // fourth deletes none, drops the table and gives false. The limit must be above 0, or the
    // table is dropped with its rows.
    if (db.changes() > 0)
        return true;
    db.execute(R"(DROP TABLE "import_retired_rows")");
    return false;
}

bool discardAll(SqlConnection& db)
{
    // Comes before forgetAll(), which takes away the ids this delete reads.
    SqlStatement& expenses = db.cached(
        R"(DELETE FROM "expenses" WHERE "id" IN (SELECT "id" FROM "import_held_rows"))");
    expenses.reset();
    expenses.execute();
    // Read before forgetAll() runs further statements.
    const bool deleted = db.changes() > 0;
    forgetAll(db);
    return deleted;
}

void recoverAtOpen(SqlConnection& db)
{
    // An ordinary open finds neither held nor retired rows and leaves without touching the lock
    // file.
    if (!any(db)
        && !db.prepare(R"(SELECT 1 FROM "sqlite_schema" WHERE "name" = 'import_retired_rows')")
                .step())
        return;
    // Kept until the function returns, so the lock outlasts the transaction below.
    const std::unique_ptr<QLockFile> claim = tryClaim(db);
    if (!claim)
        return;
    inImmediateTransaction(db, [&db] {
        discardAll(db);
        // discardAll() has just moved the held rows into this table, so they go in the same
        // transaction.
        db.execute(R"(DROP TABLE IF EXISTS "import_retired_rows")");
    });
}

} // namespace dravik::import_hold
