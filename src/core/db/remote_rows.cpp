/*
 * Applies received rows to the store and answers what a sync needs to know of local rows. A row
 * passed to apply() goes through write(), which binds it to its table's upsert, runs it and then
 * settles an earlier refusal of the same id. The conflict rule sits in the SQL text, so callers
 * need not compare versions first. Statements come from the connection's cache and are reset
 * before each new binding.
 */
#include "core/db/remote_rows.h"

#include "core/db/sql.h"
#include "core/db/sync_refusals.h"

#include <dravik/protocol/rows.h>

namespace dravik {

namespace {

namespace p = protocol;

// By SyncedTable, whose order is the exchange's.
constexpr const char* kStoreNames[] = {"tags", "expenses", "wishlist_items"};
static_assert(std::size(kStoreNames) == std::size(p::kSyncedTables));
// SyncedTable values index both kStoreNames and kSyncedTables, so the orders must match;
// string_view compares the text, not the pointers.
static_assert(
    std::string_view(p::kSyncedTables[int(SyncedTable::wishlistItems)].name) == p::kTableWishlist);

std::string quoted(const char* name)
{
    return std::string("\"") + name + "\"";
}

const std::vector<ColumnInfo>& columnsOf(SyncedTable t)
{
    switch (t) {
    case SyncedTable::tags:
        return TagsCompanion::columns();
    case SyncedTable::expenses:
        return ExpensesCompanion::columns();
    // Leaves the switch for the final return, so every path returns a value and, with no default,
    // compilers can warn about an unhandled enumerator.
    case SyncedTable::wishlistItems:
        break;
    }
    return WishlistItemsCompanion::columns();
}

std::string lookupText(SyncedTable t)
{
    return std::string(R"(SELECT "pending", )") + quoted(p::kMemberUpdatedAtMs) + " FROM "
        + quoted(kStoreNames[int(t)]) + " WHERE " + quoted(p::kMemberId) + " = ?";
}

std::string pendingRowText(SyncedTable t)
{
    return "SELECT * FROM " + quoted(kStoreNames[int(t)]) + " WHERE " + quoted(p::kMemberId)
        + R"( = ? AND "pending" = 1)";
}

template <typename Record>
std::optional<Record> pendingRow(SqlConnection& db, SyncedTable t, const QString& id)
{
    SqlStatement& st = db.cached(pendingRowText(t));
    st.reset();
    st.bindAll(id);
    return st.first([](const SqlRow& row) { return Record::fromRow(row); });
}

constexpr const char* kValueRead = R"(SELECT "value" FROM "key_values" WHERE "key" = ?)";
constexpr const char* kValueWrite = R"(INSERT INTO "key_values" ("key", "value") VALUES (?, ?)
 ON CONFLICT ("key") DO UPDATE SET "value" = excluded."value")";

} // namespace

std::optional<SyncedTable> syncedTableNamed(const QString& exchangeName)
{
    for (std::size_t i = 0; i < std::size(p::kSyncedTables); ++i)
        if (exchangeName == QLatin1String(p::kSyncedTables[i].name))
            return SyncedTable(i);
    return std::nullopt;
}

QString storeTableName(SyncedTable table)
{
    return QString::fromLatin1(kStoreNames[int(table)]);
}

// The columns must include the id and at least one other, or the SET list would be empty.
// Parameters follow the order of the given columns.
std::string remoteUpsertText(const char* table, const std::vector<ColumnInfo>& columns)
{
    const std::string t = quoted(table);
    std::string names;
    std::string marks;
    std::string sets;
    for (const ColumnInfo& c : columns) {
        const std::string name = quoted(c.name);
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
        if (name != quoted(p::kMemberId))
            sets += (sets.empty() ? "" : ", ") + name + " = excluded." + name;
    }
    const std::string stamp = quoted(p::kMemberUpdatedAtMs);
    // A local pending row stamped 200 survives a received 150 but is overwritten by a received
    // 200. A row that is not pending is overwritten whatever its stamp.
    return "INSERT INTO " + t + " (" + names + ") VALUES (" + marks + ") ON CONFLICT ("
        + quoted(p::kMemberId) + ") DO UPDATE SET " + sets + " WHERE NOT (" + t
        + R"(."pending" = 1 AND )" + t + "." + stamp + " > excluded." + stamp + ")";
}

RemoteRows::RemoteRows(SqlConnection& db)
    : db_(db)
{
}

RemoteRows::Table& RemoteRows::table(SyncedTable t)
{
    Table& out = tables_[std::size_t(t)];
    // A null lookup marks an entry not yet filled, so a table's statements are fetched at its
    // first use. The entry keeps plain pointers, so the connection's cached statements must stay
    // alive as long as this object.
    if (!out.lookup) {
        out.lookup = &db_.cached(lookupText(t));
        out.write = &db_.cached(remoteUpsertText(kStoreNames[int(t)], columnsOf(t)));
        out.name = storeTableName(t);
    }
    return out;
}

std::optional<LocalRowState> RemoteRows::localRow(SyncedTable t, const QString& id)
{
    SqlStatement& st = *table(t).lookup;
    st.reset();
    st.bind(1, id);
    return st.first([](const SqlRow& row) {
        return LocalRowState{row.boolean("pending"), row.int64(p::kMemberUpdatedAtMs)};
    });
}

template <typename Companion> void RemoteRows::write(SyncedTable t, const Companion& row)
{
    Table& tab = table(t);
    tab.write->reset();
    // Throws before anything is executed if a field is absent, so row.id.value() below is only
    // reached with an id present.
    row.bindColumns(*tab.write);
    tab.write->execute();
    // Loaded once per table and writer, so a row whose id has no refusal costs only a set lookup.
    if (!tab.refused)
        tab.refused = sync_refusals::idsIn(db_, tab.name);
    if (tab.refused->contains(row.id.value()))
        sync_refusals::forgetSettled(db_, tab.name, row.id.value());
}

// The overload fixes the table from the change set's type, so a row cannot be bound to another
// table's upsert.
void RemoteRows::apply(const TagsCompanion& row)
{
    write(SyncedTable::tags, row);
}
void RemoteRows::apply(const ExpensesCompanion& row)
{
    write(SyncedTable::expenses, row);
}
void RemoteRows::apply(const WishlistItemsCompanion& row)
{
    write(SyncedTable::wishlistItems, row);
}

std::optional<Tag> RemoteRows::pendingTag(const QString& id)
{
    return pendingRow<Tag>(db_, SyncedTable::tags, id);
}
std::optional<Expense> RemoteRows::pendingExpense(const QString& id)
{
    return pendingRow<Expense>(db_, SyncedTable::expenses, id);
}
std::optional<WishlistItem> RemoteRows::pendingWishlistItem(const QString& id)
{
    return pendingRow<WishlistItem>(db_, SyncedTable::wishlistItems, id);
}

void RemoteRows::noteRefusal(
    SyncedTable t, const QString& id, std::int64_t updatedAtMs, const QString& error)
{
    sync_refusals::record(db_, storeTableName(t), id, updatedAtMs, error);
}

// Nothing means the key has no row, which differs from a stored empty string.
std::optional<QString> RemoteRows::value(const QString& key)
{
    SqlStatement& st = db_.cached(kValueRead);
    st.reset();
    return st.bindAll(key).first([](const SqlRow& row) { return row.text("value"); });
}

// Inserts the key or, if it exists, replaces its value, so no prior read is needed.
void RemoteRows::setValue(const QString& key, const QString& value)
{
    SqlStatement& st = db_.cached(kValueWrite);
    st.reset();
    st.bindAll(key, value).execute();
}

} // namespace dravik
