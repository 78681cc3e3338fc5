// The apply step of a sync: runs on the store's worker inside one transaction.

#include "core/db/sql.h"
#include "core/db/sync_refusals.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_keys.h"
#include "core/sync/json_writer.h"
#include "core/sync/sync_rows.h"

#include <variant>

namespace dravik {

namespace {

// Statement texts are constants; every value is bound.
constexpr const char* kTagLookup
    = R"(SELECT "pending", "updated_at_ms" FROM "tags" WHERE "id" = ?)";
constexpr const char* kExpenseLookup
    = R"(SELECT "pending", "updated_at_ms" FROM "expenses" WHERE "id" = ?)";
constexpr const char* kWishlistLookup
    = R"(SELECT "pending", "updated_at_ms" FROM "wishlist_items" WHERE "id" = ?)";

constexpr const char* kTagWrite = R"(INSERT INTO "tags" ("id", "name", "color", "icon",
 "sort_order", "updated_at_ms", "deleted", "pending") VALUES (?, ?, ?, ?, ?, ?, ?, ?)
 ON CONFLICT ("id") DO UPDATE SET "name" = excluded."name", "color" = excluded."color",
 "icon" = excluded."icon", "sort_order" = excluded."sort_order",
 "updated_at_ms" = excluded."updated_at_ms", "deleted" = excluded."deleted",
 "pending" = excluded."pending"
 WHERE NOT ("tags"."pending" = 1 AND "tags"."updated_at_ms" > excluded."updated_at_ms"))";

constexpr const char* kExpenseWrite = R"(INSERT INTO "expenses" ("id", "title", "note",
 "amount_minor", "currency", "tag_id", "spent_on", "recurrence", "recurrence_until",
 "updated_at_ms", "deleted", "pending") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
 ON CONFLICT ("id") DO UPDATE SET "title" = excluded."title", "note" = excluded."note",
 "amount_minor" = excluded."amount_minor", "currency" = excluded."currency",
 "tag_id" = excluded."tag_id", "spent_on" = excluded."spent_on",
 "recurrence" = excluded."recurrence", "recurrence_until" = excluded."recurrence_until",
 "updated_at_ms" = excluded."updated_at_ms", "deleted" = excluded."deleted",
 "pending" = excluded."pending"
 WHERE NOT ("expenses"."pending" = 1 AND "expenses"."updated_at_ms" > excluded."updated_at_ms"))";

constexpr const char* kWishlistWrite = R"(INSERT INTO "wishlist_items" ("id", "title", "note",
 "amount_minor", "currency", "priority", "tag_id", "planned_on", "purchased", "updated_at_ms",
 "deleted", "pending") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
 ON CONFLICT ("id") DO UPDATE SET "title" = excluded."title", "note" = excluded."note",
 "amount_minor" = excluded."amount_minor", "currency" = excluded."currency",
 "priority" = excluded."priority", "tag_id" = excluded."tag_id",
 "planned_on" = excluded."planned_on", "purchased" = excluded."purchased",
 "updated_at_ms" = excluded."updated_at_ms", "deleted" = excluded."deleted",
 "pending" = excluded."pending"
 WHERE NOT ("wishlist_items"."pending" = 1
   AND "wishlist_items"."updated_at_ms" > excluded."updated_at_ms"))";

constexpr const char* kValueRead = R"(SELECT "value" FROM "key_values" WHERE "key" = ?)";

constexpr const char* kCursorWrite = R"(INSERT INTO "key_values" ("key", "value") VALUES (?, ?)
 ON CONFLICT ("key") DO UPDATE SET "value" = excluded."value")";

// The upserts carry the conflict rule (SyncEngine::_remoteWins) in their WHERE clause, so a
// well-formed row costs one statement whatever the outcome.
struct Statements {
    SqlStatement& lookup;
    SqlStatement& write;
    // The store's table, and its rows with a refusal: a received version may settle those.
    QString table;
    QSet<QString> refused;
};

std::optional<LocalRowState> lookup(SqlStatement& st, const QString& id)
{
    st.reset();
    st.bind(1, id);
    std::optional<LocalRowState> local;
    if (st.step()) {
        const SqlRow row = st.row();
        local = LocalRowState{row.boolean("pending"), row.int64("updated_at_ms")};
    }
    st.reset();
    return local;
}

// A malformed row is an error only when it would have won, since members other than "id"
// and "updated_at_ms" are not read for a row that loses.
template <typename Companion>
const Companion* readOrSkip(Statements& st, const ReceivedRow<Companion>& row)
{
    if (const Companion* c = std::get_if<Companion>(&row))
        return c;
    const RowFault& fault = std::get<RowFault>(row);
    if (!fault.stamp)
        throw ResponseFormatError(fault.stampError);
    if (SyncEngine::_remoteWins(fault.stamp->updatedAtMs, lookup(st.lookup, fault.stamp->id)))
        throw ResponseFormatError(fault.error);
    return nullptr;
}

void write(SqlStatement& st, const TagsCompanion& c)
{
    st.reset();
    st.bindAll(c.id.value(), c.name.value(), c.color.value(), c.icon.value(), c.sortOrder.value(),
          c.updatedAtMs.value(), c.deleted.value(), c.pending.value())
        .execute();
}

void write(SqlStatement& st, const ExpensesCompanion& c)
{
    st.reset();
    st.bindAll(c.id.value(), c.title.value(), c.note.value(), c.amountMinor.value(),
          c.currency.value(), c.tagId.value(), c.spentOn.value(), c.recurrence.value(),
          c.recurrenceUntil.value(), c.updatedAtMs.value(), c.deleted.value(), c.pending.value())
        .execute();
}

void write(SqlStatement& st, const WishlistItemsCompanion& c)
{
    st.reset();
    st.bindAll(c.id.value(), c.title.value(), c.note.value(), c.amountMinor.value(),
          c.currency.value(), c.priority.value(), c.tagId.value(), c.plannedOn.value(),
          c.purchased.value(), c.updatedAtMs.value(), c.deleted.value(), c.pending.value())
        .execute();
}

template <typename Row> std::optional<QByteArray> heldRowOf(SqlConnection& db, const char* sql, const QString& id)
{
    SqlStatement& st = db.cached(sql);
    st.reset();
    st.bindAll(id);
    std::optional<QByteArray> out;
    if (st.step()) {
        JsonWriter w;
        writeRow(w, Row::fromRow(st.row()));
        out = w.take();
    }
    st.reset();
    return out;
}

// The row the store holds pending, in the form a push sends it; nothing when none is.
std::optional<QByteArray> heldRow(SqlConnection& db, const QString& table, const QString& id)
{
    if (table == u"tags")
        return heldRowOf<Tag>(db, R"(SELECT * FROM "tags" WHERE "id" = ? AND "pending" = 1)", id);
    if (table == u"expenses")
        return heldRowOf<Expense>(
            db, R"(SELECT * FROM "expenses" WHERE "id" = ? AND "pending" = 1)", id);
    return heldRowOf<WishlistItem>(
        db, R"(SELECT * FROM "wishlist_items" WHERE "id" = ? AND "pending" = 1)", id);
}

template <typename Companion>
void applyRows(SqlConnection& db, Statements& st, const SyncAnswer& answer,
    const ReceivedRows<Companion>& rows)
{
    if (!rows.error.empty())
        throw ResponseFormatError(rows.error);
    forEachRow(answer, rows, [&st, &db](const ReceivedRow<Companion>& row) {
        if (const Companion* c = readOrSkip(st, row)) {
            write(st.write, *c);
            if (st.refused.contains(c->id.value()))
                sync_refusals::forgetSettled(db, st.table, c->id.value());
        }
    });
}

} // namespace

std::int64_t SyncEngine::applyAnswer(SqlConnection& db, const SyncAnswer& answer,
    std::int64_t sentCursor, const PushedVersions& pushed)
{
    if (!answer.changesError.empty())
        throw ResponseFormatError(answer.changesError);

    // Fetched once: looking a statement up by its text costs more than running it.
    const QString tagTable = QStringLiteral("tags");
    const QString expenseTable = QStringLiteral("expenses");
    const QString wishlistTable = QStringLiteral("wishlist_items");
    Statements tags{db.cached(kTagLookup), db.cached(kTagWrite), tagTable,
        sync_refusals::idsIn(db, tagTable)};
    Statements expenses{db.cached(kExpenseLookup), db.cached(kExpenseWrite), expenseTable,
        sync_refusals::idsIn(db, expenseTable)};
    Statements wishlist{db.cached(kWishlistLookup), db.cached(kWishlistWrite), wishlistTable,
        sync_refusals::idsIn(db, wishlistTable)};
    applyRows(db, tags, answer, answer.tags);
    applyRows(db, expenses, answer, answer.expenses);
    applyRows(db, wishlist, answer, answer.wishlist);

    // Only rows this request pushed, in the version it pushed: a name the server made up,
    // or a row changed since, is no refusal of anything the row holds.
    for (const RejectedRow& r : answer.rejected) {
        const QString table = sync_refusals::storeTable(r.table);
        const QHash<QString, PushedRow>* versions = pushed.of(table);
        if (!versions)
            continue;
        const auto it = versions->constFind(r.id);
        if (it == versions->constEnd() || heldRow(db, table, r.id) != it->json)
            continue;
        // Shown to the person as it came, but not at any length.
        sync_refusals::record(db, table, r.id, it->updatedAtMs, r.error.left(kMaxRefusalText));
    }

    if (!answer.cursorError.empty())
        throw ResponseFormatError(answer.cursorError);
    const std::int64_t cursor = answer.cursor.value_or(sentCursor);
    SqlStatement& st = db.cached(kCursorWrite);
    st.reset();
    st.bindAll(sync_keys::cursor, QString::number(cursor)).execute();
    return cursor;
}

std::optional<std::int64_t> SyncEngine::applyAnswerFor(SqlConnection& db,
    const SyncAnswer& answer, std::int64_t sentCursor, const QString& server,
    const PushedVersions& pushed)
{
    // Read inside the transaction that writes: a sign-out or another sign-in committed
    // before it shows here, and none can come between.
    const auto value = [&db](const QString& key) {
        SqlStatement& st = db.cached(kValueRead);
        st.reset();
        return st.bindAll(key).first([](const SqlRow& row) { return row.text("value"); });
    };
    if (value(sync_keys::signedOut) || value(sync_keys::serverUrl) != server)
        return std::nullopt;
    bool ok = false;
    std::int64_t stored = value(sync_keys::cursor).value_or(QStringLiteral("0")).toLongLong(&ok, 10);
    if (!ok)
        stored = 0;
    if (stored != sentCursor)
        return std::nullopt;
    return applyAnswer(db, answer, sentCursor, pushed);
}

const QHash<QString, PushedRow>* PushedVersions::of(const QString& storeTable) const
{
    if (storeTable == u"tags")
        return &tags;
    if (storeTable == u"expenses")
        return &expenses;
    if (storeTable == u"wishlist_items")
        return &wishlist;
    return nullptr;
}

} // namespace dravik
