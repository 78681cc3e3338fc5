#pragma once

// Versions of synced rows that the sync server refused (a title too long for it, say). Kept in
// a table of this device only, beside the synced ones and outside their schema version: a
// refused version stays in its table exactly as written and pending, but the pages of a push
// pass over it until the row changes (every local write forgets the row's refusal) or a
// received version replaces it.

#include "core/db/records.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

class SqlConnection;

// Made on every open when missing; nothing else in the file changes.
inline constexpr const char* kCreateSyncRefusals = R"(CREATE TABLE IF NOT EXISTS "sync_refusals" ()"
                                                   R"("table_name" TEXT NOT NULL, )"
                                                   R"("id" TEXT NOT NULL, )"
                                                   R"("updated_at_ms" INTEGER NOT NULL, )"
                                                   R"("error" TEXT NOT NULL, )"
                                                   R"(PRIMARY KEY ("table_name", "id")))";

// A refused version still standing: the row holds it, pending.
struct RefusedRow {
    // The store's table: "tags", "expenses" or "wishlist_items".
    QString table;
    // The server's reason, as it gave it.
    QString error;
    // The row as it is held: the one of its table.
    std::optional<Tag> tag;
    std::optional<Expense> expense;
    std::optional<WishlistItem> plan;

    QString id() const;
    bool operator==(const RefusedRow&) const = default;
};

// What waits to be synced: pending rows that will go out, and the refused ones that will not
// until they change.
struct SyncBacklog {
    std::int64_t pending = 0;
    QList<RefusedRow> refused;

    bool operator==(const SyncBacklog&) const = default;
};

namespace sync_refusals {

// The store's table of a table of the sync answer ("tags", "expenses", "wishlist"), or an
// empty text for any other name.
QString storeTable(const QString& wireTable);

// Notes that the version `updatedAtMs` of the row was refused, when the row still holds that
// version pending. Runs inside the apply step's transaction.
void record(SqlConnection& db, const QString& table, const QString& id, std::int64_t updatedAtMs,
    const QString& error);
// The ids of `table` with a refusal, refused versions or not.
QSet<QString> idsIn(SqlConnection& db, const QString& table);
// Forgets the refusal of the row: every local write of it is a new version for the server to
// judge, even one stamped in the same millisecond as the refused one.
void forget(SqlConnection& db, const QString& table, const QString& id);
// Forgets the refusal of the row unless its refused version is still there, pending.
void forgetSettled(SqlConnection& db, const QString& table, const QString& id);
// The refusals whose versions the rows still hold, oldest first.
QList<RefusedRow> standing(SqlConnection& db);

} // namespace sync_refusals

} // namespace dravik
