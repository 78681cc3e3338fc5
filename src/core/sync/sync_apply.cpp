// The apply step of a sync: runs on the store's worker inside one transaction.

#include "core/db/remote_rows.h"
#include "core/sync/json_writer.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_keys.h"
#include "core/sync/sync_rows.h"

#include <variant>

namespace dravik {

namespace {

template <typename Companion> constexpr SyncedTable tableOf()
{
    if constexpr (std::is_same_v<Companion, TagsCompanion>)
        return SyncedTable::tags;
    else if constexpr (std::is_same_v<Companion, ExpensesCompanion>)
        return SyncedTable::expenses;
    else
        return SyncedTable::wishlistItems;
}

// A malformed row is an error only when it would have won, since members other than "id"
// and "updated_at_ms" are not read for a row that loses.
template <typename Companion>
const Companion* readOrSkip(RemoteRows& store, const ReceivedRow<Companion>& row)
{
    if (const Companion* c = std::get_if<Companion>(&row))
        return c;
    const RowFault& fault = std::get<RowFault>(row);
    if (!fault.stamp)
        throw ResponseFormatError(fault.stampError);
    if (SyncEngine::_remoteWins(
            fault.stamp->updatedAtMs, store.localRow(tableOf<Companion>(), fault.stamp->id)))
        throw ResponseFormatError(fault.error);
    return nullptr;
}

template <typename Row> std::optional<QByteArray> jsonOf(const std::optional<Row>& row)
{
    if (!row)
        return std::nullopt;
    JsonWriter w;
    writeRow(w, *row);
    return w.take();
}

// The row the store holds pending, in the form a push sends it; nothing when none is.
std::optional<QByteArray> heldRow(RemoteRows& store, SyncedTable table, const QString& id)
{
    switch (table) {
    case SyncedTable::tags:
        return jsonOf(store.pendingTag(id));
    case SyncedTable::expenses:
        return jsonOf(store.pendingExpense(id));
    case SyncedTable::wishlistItems:
        break;
    }
    return jsonOf(store.pendingWishlistItem(id));
}

template <typename Companion>
void applyRows(RemoteRows& store, const SyncAnswer& answer, const ReceivedRows<Companion>& rows)
{
    if (!rows.error.empty())
        throw ResponseFormatError(rows.error);
    forEachRow(answer, rows, [&store](const ReceivedRow<Companion>& row) {
        if (const Companion* c = readOrSkip(store, row))
            store.apply(*c);
    });
}

} // namespace

std::int64_t SyncEngine::applyAnswer(RemoteRows& store, const SyncAnswer& answer,
    std::int64_t sentCursor, const PushedVersions& pushed)
{
    if (!answer.changesError.empty())
        throw ResponseFormatError(answer.changesError);

    applyRows(store, answer, answer.tags);
    applyRows(store, answer, answer.expenses);
    applyRows(store, answer, answer.wishlist);

    // Only rows this request pushed, in the version it pushed: a name the server made up,
    // or a row changed since, is no refusal of anything the row holds.
    for (const RejectedRow& r : answer.rejected) {
        const std::optional<SyncedTable> table = syncedTableNamed(r.table);
        if (!table)
            continue;
        const QHash<QString, PushedRow>& versions = pushed.of(*table);
        const auto it = versions.constFind(r.id);
        if (it == versions.constEnd() || heldRow(store, *table, r.id) != it->json)
            continue;
        // Shown to the person as it came, but not at any length.
        store.noteRefusal(*table, r.id, it->updatedAtMs, r.error.left(kMaxRefusalText));
    }

    if (!answer.cursorError.empty())
        throw ResponseFormatError(answer.cursorError);
    const std::int64_t cursor = answer.cursor.value_or(sentCursor);
    store.setValue(sync_keys::cursor, QString::number(cursor));
    return cursor;
}

std::optional<std::int64_t> SyncEngine::applyAnswerFor(RemoteRows& store, const SyncAnswer& answer,
    std::int64_t sentCursor, const QString& server, const PushedVersions& pushed)
{
    // Read inside the transaction that writes: a sign-out or another sign-in committed
    // before it shows here, and none can come between.
    if (store.value(sync_keys::signedOut) || store.value(sync_keys::serverUrl) != server)
        return std::nullopt;
    bool ok = false;
    std::int64_t stored
        = store.value(sync_keys::cursor).value_or(QStringLiteral("0")).toLongLong(&ok, 10);
    if (!ok)
        stored = 0;
    if (stored != sentCursor)
        return std::nullopt;
    return applyAnswer(store, answer, sentCursor, pushed);
}

const QHash<QString, PushedRow>& PushedVersions::of(SyncedTable table) const
{
    switch (table) {
    case SyncedTable::tags:
        return tags;
    case SyncedTable::expenses:
        return expenses;
    case SyncedTable::wishlistItems:
        break;
    }
    return wishlist;
}

} // namespace dravik
