#include "core/db/import_hold.h"

#include "core/db/sql.h"

#include <QLockFile>

#include <sqlite3.h>

namespace dravik::import_hold {

std::unique_ptr<QLockFile> tryClaim(SqlConnection& db)
{
    const char* file = sqlite3_db_filename(db.handle(), "main");
    const QString path = file && *file ? QString::fromUtf8(file) + QStringLiteral(".import-lock")
                                       : QString();
    auto lock = std::make_unique<QLockFile>(path);
    if (path.isEmpty())
        return lock;
    // Only a dead owner makes the lock stale: an import may well run longer than any age.
    lock->setStaleLockTime(0);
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
    return st.bindAll(id).first([](const SqlRow&) { return true; }).value_or(false);
}

std::int64_t stage(SqlConnection& db, const QString& id, const QString& title,
    const QString& note, std::int64_t amountMinor, const QString& currency,
    const std::optional<QString>& tagId, const QString& spentOn, const QString& recurrence,
    std::int64_t stampMs)
{
    SqlStatement& st = db.cached(R"(INSERT INTO "import_held_rows" ("id", "title", "note",)"
                                 R"( "amount_minor", "currency", "tag_id", "spent_on",)"
                                 R"( "recurrence", "updated_at_ms") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))");
    st.reset();
    st.bindAll(id, title, note, amountMinor, currency, tagId, spentOn, recurrence, stampMs)
        .execute();
    return sqlite3_last_insert_rowid(db.handle());
}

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
    SqlStatement& st = db.cached(R"(DELETE FROM "expenses" WHERE "id" IN)"
                                 R"( (SELECT "id" FROM "import_held_rows" WHERE "rowid" BETWEEN ? AND ?))");
    st.reset();
    st.bindAll(first, last).execute();
}

void forgetAll(SqlConnection& db)
{
    // No WHERE: SQLite drops the table's pages at once instead of deleting row by row.
    SqlStatement& held = db.cached(R"(DELETE FROM "import_held_rows")");
    held.reset();
    held.execute();
}

bool discardAll(SqlConnection& db)
{
    SqlStatement& expenses = db.cached(
        R"(DELETE FROM "expenses" WHERE "id" IN (SELECT "id" FROM "import_held_rows"))");
    expenses.reset();
    expenses.execute();
    const bool deleted = db.changes() > 0;
    forgetAll(db);
    return deleted;
}

void recoverAtOpen(SqlConnection& db)
{
    if (!any(db))
        return;
    const std::unique_ptr<QLockFile> claim = tryClaim(db);
    if (!claim)
        return;
    db.execute("BEGIN IMMEDIATE");
    try {
        discardAll(db);
        db.execute("COMMIT");
    } catch (...) {
        try {
            db.execute("ROLLBACK");
        } catch (...) {
            // The open fails with the first error, not this one.
        }
        throw;
    }
}

} // namespace dravik::import_hold
