#include "core/providers/backup_service.h"

#include "core/db/store_error.h"
#include "core/providers/background_work.h"
#include "core/providers/backup_plan.h"
#include "core/providers/service_nodes.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_controller_node.h"
#include "core/providers/sync_scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace dravik {

const Provider<std::shared_ptr<BackupService>> backupServiceProvider(
    "backupServiceProvider", [](Ref& ref) {
        const QString data = ref.watch(appDataFolderProvider);
        auto service = std::make_shared<BackupService>(
            ref, data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("backups")));
        ref.onDispose([service] { service->stop(); });
        return service;
    });

namespace {

QString reasonOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

BackupService::BackupService(Ref ref, QString folder)
    : ref_(std::move(ref))
    , folder_(std::move(folder))
{
    refresh();
}

BackupService::~BackupService() = default;

void BackupService::refresh()
{
    QList<SnapshotInfo> found;
    if (available()) {
        const QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& f : files)
            if (const auto name = parseSnapshotName(f.fileName()))
                found.append({f.fileName(), name->takenAt, f.size(), name->beforeRestore});
        std::sort(found.begin(), found.end(), [](const SnapshotInfo& a, const SnapshotInfo& b) {
            return a.takenAt != b.takenAt ? a.takenAt > b.takenAt : a.fileName > b.fileName;
        });
    }
    snapshots_ = std::move(found);
    emit changed();
}

void BackupService::startSchedule()
{
    if (!available() || scheduled_)
        return;
    scheduled_ = true;
    auto clock = ref_.read(clockProvider);
    auto work = ref_.read(backgroundWorkProvider);
    QPointer<BackupService> self(this);
    timer_ = clock->periodic(
        std::chrono::duration_cast<std::chrono::milliseconds>(interval), [self, work] {
            if (self)
                work->start(self->backupNow());
        });
    work->start(backupNow());
}

void BackupService::stop()
{
    timer_.reset();
}

void BackupService::setProgress(int copied, int total)
{
    progress_ = total > 0 ? double(copied) / double(total) : 0.0;
    emit changed();
}

QCoro::Task<> BackupService::backupNow()
{
    if (running_ || restoring_ || !available())
        co_return;
    auto self = shared_from_this(); // stays alive until the snapshot is written
    running_ = true;
    progress_ = 0;
    emit changed();
    std::exception_ptr failure;
    try {
        if (!QDir().mkpath(folder_))
            throw StoreError("Cannot create the folder " + folder_.toStdString());
        auto db = ref_.read(dbProvider);
        auto clock = ref_.read(clockProvider);
        const QString path = QDir(folder_).filePath(
            snapshotFileName(QDateTime::fromMSecsSinceEpoch(clock->nowMs(), Qt::UTC)));
        QPointer<BackupService> guard(this);
        std::function<void(int, int)> progress = [guard](int copied, int total) {
            if (guard)
                guard->setProgress(copied, total);
        };
        auto copying = db->backupTo(path, std::move(progress));
        co_await copying;
        // Only a snapshot that is whole and checked lets the older ones go.
        prune();
    } catch (...) {
        failure = std::current_exception();
    }
    lastError_ = failure ? reasonOf(failure) : QString();
    running_ = false;
    progress_ = failure ? 0.0 : 1.0;
    refresh();
}

QCoro::Task<> BackupService::restore(QString fileName)
{
    auto self = shared_from_this();
    const auto name = parseSnapshotName(fileName);
    // Only a bare name of ours: nothing from outside picks a path.
    if (!name || fileName.contains(u'/') || fileName.contains(u'\\') || !available())
        throw StoreError("No such snapshot: " + fileName.toStdString());
    const QString path = QDir(folder_).filePath(fileName);
    if (!QFileInfo::exists(path))
        throw StoreError("No such snapshot: " + fileName.toStdString());
    if (running_ || restoring_)
        throw StoreError("A backup is being written");
    restoring_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        auto db = ref_.read(dbProvider);
        auto clock = ref_.read(clockProvider);
        // The store as it is now, first: a restore is itself undone by restoring this. Never
        // over an existing copy (it may be the very one being restored, within a second).
        QDateTime keptAt = QDateTime::fromMSecsSinceEpoch(clock->nowMs(), Qt::UTC);
        QString keep;
        do {
            keep = QDir(folder_).filePath(snapshotFileName(keptAt, /*beforeRestore=*/true));
            keptAt = keptAt.addSecs(1);
        } while (QFileInfo::exists(keep));
        auto keeping = db->backupTo(keep);
        co_await keeping;
        auto replacing = db->restoreFrom(path);
        co_await replacing;
        // The run's state is read anew from the restored store: a new store object, and
        // every node that reads it (lists, budgets, the sync engine and its cursor).
        ref_.invalidate(dbProvider);
        // The sync controller holds the engine of the store it was built on: it is built anew
        // on the new one (its timers and event stream stop with the old one).
        ref_.invalidate(syncControllerProvider);
        ref_.read(syncSchedulerProvider)->scheduleSync();
        prune();
    } catch (...) {
        failure = std::current_exception();
    }
    restoring_ = false;
    refresh();
    if (failure)
        std::rethrow_exception(failure);
    emit restored();
}

void BackupService::prune()
{
    const QStringList names = QDir(folder_).entryList(QDir::Files, QDir::Name);
    for (const QString& name : snapshotsToPrune(names))
        QFile::remove(QDir(folder_).filePath(name));
}

} // namespace dravik
