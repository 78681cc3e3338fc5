#pragma once

// The expenses of an import that has not finished. A large import is written in many small
// transactions, so that other writes go on meanwhile; until it finishes, its rows are held in
// a table of this device only, beside the synced ones and outside their schema version:
// first staged there (nothing else reads it), then copied into "expenses" a slice at a time.
// A held row is never pushed. Finishing empties the table in the same transaction that makes
// the import's tags, which is the one moment the import becomes whole; taking an import back
// before that (a cancel, or the next open after a crash or a kill) deletes every expense the
// table names, which never left the device, then empties it.
//
// One import at a time per store file, across processes too: the importing process holds a
// lock file beside the store; the clean-up at open leaves the rows alone while another live
// process holds it (a second window opened with a file to import).

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QLockFile;

namespace dravik {

class SqlConnection;

// Made on every open when missing; nothing else in the file changes.
inline constexpr const char* kCreateImportHeldRows
    = R"(CREATE TABLE IF NOT EXISTS "import_held_rows" ()"
      R"("id" TEXT NOT NULL, )"
      R"("title" TEXT NOT NULL, )"
      R"("note" TEXT NOT NULL, )"
      R"("amount_minor" INTEGER NOT NULL, )"
      R"("currency" TEXT NOT NULL, )"
      R"("tag_id" TEXT NULL, )"
      R"("spent_on" TEXT NOT NULL, )"
      R"("recurrence" TEXT NOT NULL, )"
      R"("updated_at_ms" INTEGER NOT NULL, )"
      R"(PRIMARY KEY ("id")))";

// A push's condition on a row `t` of any synced table: not held by an unfinished import.
inline constexpr const char* kNotHeldByImport
    = R"( AND NOT EXISTS (SELECT 1 FROM "import_held_rows" AS h WHERE h."id" = t."id"))";

namespace import_hold {

// The store file's import lock, taken; nothing when another live process (or another store
// object of this one) holds it. A store without a file needs none and gets an unlocked one.
std::unique_ptr<QLockFile> tryClaim(SqlConnection& db);

// Whether any row is held.
bool any(SqlConnection& db);
// Whether the expense `id` is held.
bool holds(SqlConnection& db, const QString& id);

// Stages one row; gives its place in the table, by which the slices below name rows.
std::int64_t stage(SqlConnection& db, const QString& id, const QString& title, const QString& note,
    std::int64_t amountMinor, const QString& currency, const std::optional<QString>& tagId,
    const QString& spentOn, const QString& recurrence, std::int64_t stampMs);
// Copies the staged rows from `first` to `last` (places, inclusive) into "expenses" as they
// were staged: stamped, live and pending, yet held.
void release(SqlConnection& db, std::int64_t first, std::int64_t last);
// Deletes the expenses of those rows again (a cancel after their release).
void unrelease(SqlConnection& db, std::int64_t first, std::int64_t last);
// Empties the table at once, leaving every expense as it is (the import is whole, or its
// released rows are already deleted): the rows move to a table of their own, retired, which
// nothing reads, since deleting them here would make the commit write every page they took
// (this build of SQLite overwrites what it deletes).
void forgetAll(SqlConnection& db);
// Deletes at most `rows` of the retired rows, then the table once it is empty; false then.
bool clearRetired(SqlConnection& db, int rows);

// Deletes every expense the table names and empties it, in the caller's transaction. Call it
// only while holding the claim. Gives whether an expense was deleted.
bool discardAll(SqlConnection& db);

// At open: takes back what an import killed or crashed in mid-write left, in a transaction of
// its own, unless a live importer holds the claim; drops retired rows left behind.
void recoverAtOpen(SqlConnection& db);

} // namespace import_hold

} // namespace dravik
