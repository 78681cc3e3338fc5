#pragma once

#include "core/state/state.h"
#include "core/utils/clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

// One snapshot file of the store.
struct SnapshotInfo {
    QString fileName;
    QDateTime takenAt; // UTC
    qint64 sizeBytes = 0;
    bool beforeRestore = false;
};

// Snapshots of the store in the "backups" folder of the application's data folder: one at
// start and then one a day while the app runs, and "Back up now"; each is a checked copy
// made through SQLite's online backup (AppDatabase::backupTo), after which the older ones are
// pruned (backup_plan.h). A restore keeps a copy of the store as it is, replaces the store's
// content with the snapshot and reloads the run's state from it (the store's node is made
// anew), without restarting.
class BackupService : public QObject, public std::enable_shared_from_this<BackupService> {
    Q_OBJECT

public:
    static constexpr std::chrono::hours interval{24};

    // `folder` empty: no snapshots are taken (the run has no data folder).
    BackupService(Ref ref, QString folder);
    ~BackupService() override;

    QString folder() const { return folder_; }
    bool available() const { return !folder_.isEmpty(); }
    // A snapshot is being written; `progress` runs from 0 to 1 meanwhile.
    bool running() const { return running_; }
    double progress() const { return progress_; }
    bool restoring() const { return restoring_; }
    // Why the last snapshot failed (disk full, folder not writable ...); empty when it worked.
    QString lastError() const { return lastError_; }
    // The snapshots in the folder, newest first (as of the last refresh).
    QList<SnapshotInfo> snapshots() const { return snapshots_; }
    void refresh();

    // The snapshot at start, now in the background, and one every `interval`. Once.
    void startSchedule();
    void stop();
    // Writes a snapshot now unless one is being written; a failure is kept in lastError,
    // never thrown, and never touches the store.
    QCoro::Task<> backupNow();
    // Restores the snapshot of that name in the folder (names from `snapshots` only). Errors
    // reach the caller; the store is then as it was.
    QCoro::Task<> restore(QString fileName);

signals:
    void changed();
    // The store now holds a restored snapshot and the run's state has been read anew.
    void restored();

private:
    void prune();
    void setProgress(int copied, int total);

    Ref ref_;
    QString folder_;
    bool running_ = false;
    bool restoring_ = false;
    double progress_ = 0;
    QString lastError_;
    QList<SnapshotInfo> snapshots_;
    bool scheduled_ = false;
    std::unique_ptr<TimerHandle> timer_;
};

// The run's one backup service, on the "backups" folder of appDataFolderProvider.
extern const Provider<std::shared_ptr<BackupService>> backupServiceProvider;

} // namespace dravik
