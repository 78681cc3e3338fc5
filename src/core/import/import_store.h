#pragma once

#include "core/db/database.h"
#include "core/import/import_types.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <memory>
#include <utility>

class QLockFile;

namespace dravik::import {

// Shared between the store's worker, which writes, and the window, which shows and cancels.
struct ImportProgress {
    // Rows written so far, counting each row's staging and its release as half a row each.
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

// An import under way: its rows held (core/db/import_hold.h) until it finishes, and the
// store's import lock taken.
struct HeldImport {
    std::int64_t stampMs = 0;
    QStringList expenseIds;
    // The places of the staged rows, a slice each (first, last), and how many of the slices
    // are copied into the expenses.
    QList<std::pair<std::int64_t, std::int64_t>> slices;
    qsizetype released = 0;
    std::shared_ptr<QLockFile> claim;
};

// The live tags, to match the names a file uses.
QCoro::Task<QList<Tag>> liveTags(AppDatabase& db);

// Duplicate keys (duplicateKey) of the live expenses with from <= spent_on <= to.
QCoro::Task<QSet<QString>> duplicateKeysBetween(AppDatabase& db, QString from, QString to);

// Writes the included rows (and `newTags`), each a stamped local write with a new random id
// and pending 1, so it syncs. `tagIds` maps tagKey(name) to a tag id. The rows go in in small
// transactions, so other writes wait for one slice at most, yet the import is all or nothing:
// stageImport, releaseImport and finishImport below, one after the other. `progress` counts
// the rows; once its cancelled flag is set, the import stops at the next slice and takes back
// what it wrote (the outcome says cancelled). Fails, leaving nothing of the import, when
// another import of the same store is under way.
QCoro::Task<ImportOutcome> writeImport(AppDatabase& db, QList<PlannedRow> rows,
    QHash<QString, QString> tagIds, QList<NewTag> newTags,
    std::shared_ptr<ImportProgress> progress);

// The steps of writeImport. Staging: the included rows into the held table, which nothing
// else reads; nothing when cancelled. Release: the staged rows into the expenses, a slice at a
// time, where a push passes over them; false when cancelled, then the import is taken back.
// Finish: the new tags, and the hold ended in the same transaction, so the import is whole from
// that commit on and syncs; a cancel before it takes the import back. Released rows are not
// announced to the store's queries until the finish, so the feed shows the import whole; a
// reader that goes to the table meanwhile (a search, an export, a query run again in full
// after a sync) sees those already released.
QCoro::Task<std::shared_ptr<HeldImport>> stageImport(AppDatabase& db, QList<PlannedRow> rows,
    QHash<QString, QString> tagIds, std::shared_ptr<ImportProgress> progress);
QCoro::Task<bool> releaseImport(
    AppDatabase& db, std::shared_ptr<HeldImport> held, std::shared_ptr<ImportProgress> progress);
QCoro::Task<ImportOutcome> finishImport(AppDatabase& db, std::shared_ptr<HeldImport> held,
    QList<NewTag> newTags, std::shared_ptr<ImportProgress> progress);
// Takes a held import back: the expenses it released deleted (they never left the device), a
// slice at a time, and the hold ended.
QCoro::Task<> discardImport(AppDatabase& db, std::shared_ptr<HeldImport> held);

// Takes an import back: its expenses and the tags it made are soft-deleted with a fresh stamp
// (ordinary local writes, which sync), in one transaction. A row changed since the import
// (an edit, or a newer version from another device) is left as it is; the result counts those.
QCoro::Task<int> undoImport(AppDatabase& db, ImportOutcome outcome);

} // namespace dravik::import
