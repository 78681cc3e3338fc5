#pragma once

#include "core/db/database.h"
#include "core/import/import_types.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <memory>

namespace dravik::import {

// Shared between the store's worker, which writes, and the window, which shows and cancels.
struct ImportProgress {
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
};

// A tag the import makes because the file names one the store does not have.
struct NewTag {
    QString id;
    QString name;
    QString color;
};

// What an import wrote, for its undo.
struct ImportOutcome {
    QStringList expenseIds;
    QStringList tagIds;
    // The change time every row of it was written with.
    std::int64_t stampMs = 0;
    bool cancelled = false;
};

// The live tags, to match the names a file uses.
QCoro::Task<QList<Tag>> liveTags(AppDatabase& db);

// Duplicate keys (duplicateKey) of the live expenses with from <= spent_on <= to.
QCoro::Task<QSet<QString>> duplicateKeysBetween(AppDatabase& db, QString from, QString to);

// Writes the included rows (and `newTags`) in ONE transaction: each a stamped local write
// with a new random id and pending 1, so it syncs. `tagIds` maps tagKey(name) to a tag id.
// `progress` counts written rows; once its cancelled flag is set the transaction is rolled
// back at the next batch and nothing stays written (the outcome says cancelled).
QCoro::Task<ImportOutcome> writeImport(AppDatabase& db, QList<PlannedRow> rows,
    QHash<QString, QString> tagIds, QList<NewTag> newTags, std::shared_ptr<ImportProgress> progress);

// Takes an import back: its expenses and the tags it made are soft-deleted with a fresh stamp
// (ordinary local writes, which sync), in one transaction. A row changed since the import
// (an edit, or a newer version from another device) is left as it is; the result counts those.
QCoro::Task<int> undoImport(AppDatabase& db, ImportOutcome outcome);

} // namespace dravik::import
