#pragma once

// The store's side of a sync's apply step: what the conflict rule reads of a local row, the
// received rows written under it, the refusals, and the sync's own values. Used inside one
// transaction on the store's worker (AppDatabase::applyRemote).

#include "core/db/records.h"

#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

class SqlConnection;
class SqlStatement;

// What the conflict rule knows of the local copy of a received row.
struct LocalRowState {
    bool pending = false;
    std::int64_t updatedAtMs = 0;
};

// The synced tables, in the order the sync exchange lists them.
enum class SyncedTable : std::uint8_t { tags, expenses, wishlistItems };

// The table a table name of the sync exchange ("tags", "expenses", "wishlist") names.
std::optional<SyncedTable> syncedTableNamed(const QString& exchangeName);
// The store's name of the table: "tags", "expenses" or "wishlist_items".
QString storeTableName(SyncedTable table);

// Statements are fetched once per writer: looking one up by its text costs more than running it.
class RemoteRows {
public:
    explicit RemoteRows(SqlConnection& db);

    // Nothing when the store has no row of that id.
    std::optional<LocalRowState> localRow(SyncedTable table, const QString& id);

    // Writes a received row, every column of it, unless the store holds a pending version
    // that is strictly newer: the conflict rule (SyncEngine::_remoteWins) is the upsert's
    // WHERE clause, so a row costs one statement whatever the outcome. A received version
    // settles the row's refusal unless the refused version is still held pending.
    void apply(const TagsCompanion& row);
    void apply(const ExpensesCompanion& row);
    void apply(const WishlistItemsCompanion& row);

    // The row of that id as the store holds it pending; nothing when it holds none.
    std::optional<Tag> pendingTag(const QString& id);
    std::optional<Expense> pendingExpense(const QString& id);
    std::optional<WishlistItem> pendingWishlistItem(const QString& id);

    // Notes that the server refused the version `updatedAtMs` of the row, when the row still
    // holds that version pending (sync_refusals::record).
    void noteRefusal(
        SyncedTable table, const QString& id, std::int64_t updatedAtMs, const QString& error);

    std::optional<QString> value(const QString& key);
    void setValue(const QString& key, const QString& value);

private:
    struct Table {
        SqlStatement* lookup = nullptr;
        SqlStatement* write = nullptr;
        QString name;
        // Loaded at the first write: the ids with a refusal that a received version may settle.
        std::optional<QSet<QString>> refused;
    };
    template <typename Companion> void write(SyncedTable table, const Companion& row);
    Table& table(SyncedTable t);

    SqlConnection& db_;
    std::array<Table, 3> tables_;
};

// The upsert of a received row of `table`: every one of `columns` inserted, or set on the row of
// the same "id" unless that row is pending and newer.
std::string remoteUpsertText(const char* table, const std::vector<ColumnInfo>& columns);

} // namespace dravik
