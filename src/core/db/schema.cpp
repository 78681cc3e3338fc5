/*
 * Brings a database file to the schema this build works with. migrateSchema() first handles the
 * versioned tables: user_version 0 gets them created whole, an older version gets the columns it
 * lacks, and a version equal to or above kSchemaVersion is left alone. The two unversioned tables
 * follow on each call, and import_hold::recoverAtOpen() comes last, once the tables exist.
 */
#include "core/db/schema.h"

#include "core/db/import_hold.h"
#include "core/db/sql.h"
#include "core/db/sync_refusals.h"

namespace dravik {

namespace {

// In the order of the store's schema entities.
constexpr const char* kCreateTables[] = {
    R"(CREATE TABLE IF NOT EXISTS "tags" ()"
    R"("id" TEXT NOT NULL, )"
    R"("name" TEXT NOT NULL, )"
    R"("color" TEXT NOT NULL, )"
    R"("icon" TEXT NOT NULL DEFAULT '', )"
    R"("sort_order" INTEGER NOT NULL DEFAULT 0, )"
    R"("updated_at_ms" INTEGER NOT NULL, )"
    R"("deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("deleted" IN (0, 1)), )"
    R"("pending" INTEGER NOT NULL DEFAULT 1 CHECK ("pending" IN (0, 1)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE IF NOT EXISTS "expenses" ()"
    R"("id" TEXT NOT NULL, )"
    R"("title" TEXT NOT NULL, )"
    R"("note" TEXT NOT NULL DEFAULT '', )"
    R"("amount_minor" INTEGER NOT NULL, )"
    R"("currency" TEXT NOT NULL, )"
    R"("tag_id" TEXT NULL, )"
    R"("spent_on" TEXT NOT NULL, )"
    R"("recurrence" TEXT NOT NULL DEFAULT 'none', )"
    R"("recurrence_until" TEXT NULL, )"
    R"("updated_at_ms" INTEGER NOT NULL, )"
    R"("deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("deleted" IN (0, 1)), )"
    R"("pending" INTEGER NOT NULL DEFAULT 1 CHECK ("pending" IN (0, 1)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE IF NOT EXISTS "wishlist_items" ()"
    R"("id" TEXT NOT NULL, )"
    R"("title" TEXT NOT NULL, )"
    R"("note" TEXT NOT NULL DEFAULT '', )"
    R"("amount_minor" INTEGER NOT NULL, )"
    R"("currency" TEXT NOT NULL, )"
    R"("priority" INTEGER NOT NULL DEFAULT 2, )"
    R"("tag_id" TEXT NULL, )"
    R"("planned_on" TEXT NULL, )"
    R"("purchased" INTEGER NOT NULL DEFAULT 0 CHECK ("purchased" IN (0, 1)), )"
    R"("updated_at_ms" INTEGER NOT NULL, )"
    R"("deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("deleted" IN (0, 1)), )"
    R"("pending" INTEGER NOT NULL DEFAULT 1 CHECK ("pending" IN (0, 1)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE IF NOT EXISTS "key_values" ()"
    R"("key" TEXT NOT NULL, )"
    R"("value" TEXT NOT NULL, )"
    R"(PRIMARY KEY ("key")))",
};

} // namespace

namespace {

void migrateSyncedTables(SqlConnection& db)
{
    const int from = db.userVersion();
    if (from >= kSchemaVersion)
        return;

    inImmediateTransaction(db, [&db, from] {
        // SQLite reports 0 for a file whose user_version was never set, as in a new one. The
        // CREATE statements already hold the columns of later versions, so no ALTER may follow
        // them: adding a column that exists is an error.
        if (from == 0) {
            for (const char* sql : kCreateTables)
                db.execute(sql);
        } else {
            // The steps add up in ascending order: a file at version 1 gains both columns, one at
            // 2 only recurrence_until.
            if (from < 2)
                db.execute(R"(ALTER TABLE "wishlist_items" ADD COLUMN "tag_id" TEXT NULL)");
            if (from < 3)
                db.execute(R"(ALTER TABLE "expenses" ADD COLUMN "recurrence_until" TEXT NULL)");
        }
        // user_version is rolled back with the transaction, so the number and the columns cannot
        // disagree after a failed step.
        db.setUserVersion(kSchemaVersion);
    });
}

} // namespace

void migrateSchema(SqlConnection& db)
{
    migrateSyncedTables(db);
    // This device's own table, outside the version of the synced ones: a file of any
    // version gains it, and an older release opening the file again ignores it.
    db.execute(kCreateSyncRefusals);
    db.execute(kCreateImportHeldRows);
    import_hold::recoverAtOpen(db);
}

} // namespace dravik
