#pragma once

// Copies of the whole store through SQLite's online backup, for snapshots and their restore.

#include "core/db/watch_query.h"

#include <QString>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik::detail {

// How far a copy has come: pages copied of the store's pages at the last step.
using BackupProgress = std::function<void(int copied, int total)>;

// Pages copied per store job: about a millisecond of copying, so a write waits no longer.
inline constexpr int kBackupPagesPerStep = 256; // AppDatabase::backupTo's default

// Writes a copy of the store to `path` (replacing a file there only once the copy is whole):
// `pagesPerStep` pages per job on the store's worker, so writes queued meanwhile run between
// the steps; they reach the copy too (the same connection writes both), so it is the store as
// it was at the end. The copy is one self-contained file (no write-ahead log), checked with
// PRAGMA integrity_check off the worker before it takes its name. A failure (disk full, a
// folder that cannot be written) leaves no file at `path` and throws StoreError; the store
// itself is only ever read. Each step's pages are synced to disk off the worker before the
// next step, so the copy never makes a write of the store wait for a disk full of its data.
QCoro::Task<> backupStore(std::shared_ptr<StoreCore> core, QString path,
    BackupProgress progress = {}, int pagesPerStep = kBackupPagesPerStep);

// Replaces the store's content with the copy at `path`, in one job (writes wait for it) and
// atomically: a failure leaves the store as it was. The copy is checked first.
QCoro::Task<> restoreStore(std::shared_ptr<StoreCore> core, QString path);

// "ok" when the file at `path` opens read-only, passes PRAGMA integrity_check and holds the
// store's tables; otherwise what is wrong. Runs on a thread of its own.
QCoro::Task<QString> checkStoreFile(QString path);

} // namespace dravik::detail
