#pragma once

// The rows deleted lately, as one list, and bringing them back: plain functions over the
// store, for the page of recently deleted rows and for anything else that restores a row.

#include "core/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

class SyncScheduler;

// How far back the list goes, by the stamp of the deletion, and how many rows it holds.
inline constexpr std::int64_t kRecentlyDeletedDays = 30;
inline constexpr int kRecentlyDeletedLimit = 500;

struct DeletedItem {
    enum class Kind { expense, payment, plan };
    Kind kind = Kind::expense;
    QString id;
    QString title;
    std::int64_t amountMinor = 0;
    QString currency;
    // The expense's day, a payment's first day, a plan's planned day (if any).
    std::optional<QString> day;
    std::int64_t deletedAtMs = 0;

    DeletedRef ref() const;
    bool operator==(const DeletedItem&) const = default;
};

// Deleted expenses (a template of a regular payment is a payment) and plans as one list,
// newest deletion first (equal stamps: expenses before plans, then by id), at most `limit`.
QList<DeletedItem> mergeDeleted(
    const QList<Expense>& expenses, const QList<WishlistItem>& plans, int limit);

// The rows deleted in the last kRecentlyDeletedDays before `nowMs`, newest first.
QCoro::Task<QList<DeletedItem>> readRecentlyDeleted(
    std::shared_ptr<AppDatabase> db, std::int64_t nowMs, int limit = kRecentlyDeletedLimit);

// Brings `rows` back as an ordinary local write (deleted 0, a fresh stamp, pending 1) and
// asks for a sync when any came back. A row changed since it was read (restored already, or
// a newer version by sync) is left as it is. Gives the ids brought back.
QCoro::Task<QStringList> restoreDeletedRows(std::shared_ptr<AppDatabase> db,
    std::shared_ptr<SyncScheduler> scheduler, QList<DeletedRef> rows);

} // namespace dravik
