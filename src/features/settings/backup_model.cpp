/*
 * Feeds the backups card and the restore page from a shared BackupService. The getters work out
 * their values on each call from the service's current state, and its changed signal, passed on as
 * the model's own, tells QML to read them again. The service pointer and the connection are set
 * when a session is attached; without a service the getters give neutral values and the actions do
 * nothing. Backups and restores run as background tasks of the session, and a restore answers
 * through restoreFinished.
 */
#include "features/settings/backup_model.h"

#include "core/providers/backup_service.h"
#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "features/settings/backup_texts.h"
#include "l10n/app_localizations.h"

#include <QVariantMap>

#include <cmath>
#include <exception>

namespace dravik {

BackupModel::BackupModel(QObject* parent)
    : SessionViewModel(parent)
{
}

BackupModel::BackupModel(Session& session, QObject* parent)
    : BackupModel(parent)
{
    attach(session);
}

BackupModel::~BackupModel()
{
    QObject::disconnect(connection_);
}

void BackupModel::attached(Session& session)
{
    ProviderContainer& c = session.container();
    // Falls back to a null pointer when the service cannot be read, so the code below checks
    // service_ before using it.
    service_ = readOr(c, std::shared_ptr<BackupService>(),
        [](ProviderContainer& from) { return from.read(backupServiceProvider); });
    if (service_)
        connection_ = connect(service_.get(), &BackupService::changed, this, &BackupModel::changed);
    watch(authStateProvider, [this] { emit signedInChanged(); });
}

bool BackupModel::available() const
{
    return service_ && service_->available();
}

bool BackupModel::running() const
{
    return service_ && service_->running();
}

bool BackupModel::restoring() const
{
    return service_ && service_->restoring();
}

double BackupModel::progress() const
{
    return service_ ? service_->progress() : 0.0;
}

QString BackupModel::statusText() const
{
    const AppLocalizations& texts = this->texts();
    // Must come first: available() is false without a service, which lets the loop below use
    // service_ unchecked.
    if (!available())
        return texts.backupsUnavailable();
    // Rounded down, so 0.999 shows as 99 and 100 appears only once progress reaches 1.
    if (running())
        return texts.backingUp(QString::number(int(std::floor(progress() * 100))));
    // Takes the first ordinary snapshot as the last backup, which relies on the service listing
    // the newest first. Copies made before a restore are passed over.
    for (const SnapshotInfo& s : service_->snapshots())
        if (!s.beforeRestore)
            return texts.lastBackup(
                momentText(s.takenAt, textLanguage()), sizeText(s.sizeBytes, textLanguage()));
    return texts.noBackupYet();
}

QString BackupModel::errorText() const
{
    // An earlier error is held back while a new snapshot runs.
    if (!service_ || service_->lastError().isEmpty() || running())
        return {};
    const AppLocalizations& texts = this->texts();
    return texts.backupFailed(backupFailureReason(service_->lastError(), textLanguage()));
}

QVariantList BackupModel::snapshots() const
{
    QVariantList out;
    if (!service_)
        return out;
    const AppLocalizations& texts = this->texts();
    for (const SnapshotInfo& s : service_->snapshots()) {
        const QString when = momentText(s.takenAt, textLanguage());
        const QString size = sizeText(s.sizeBytes, textLanguage());
        QString spoken = when + QStringLiteral(", ") + size;
        if (s.beforeRestore)
            spoken += QStringLiteral(", ") + texts.beforeRestoreCopy();
        out.append(
            QVariantMap{{QStringLiteral("fileName"), s.fileName}, {QStringLiteral("when"), when},
                {QStringLiteral("size"), size}, {QStringLiteral("beforeRestore"), s.beforeRestore},
                {QStringLiteral("spoken"), spoken}});
    }
    return out;
}

bool BackupModel::signedIn() const
{
    // A sign-in state that cannot be read, or has no value yet, counts as signed out.
    return readNode(false, [](ProviderContainer& c) {
        return c.read(authStateProvider).valueOrNull().value_or(false);
    });
}

void BackupModel::backUpNow()
{
    if (session() && service_)
        session()->startBackground(service_->backupNow());
}

QString BackupModel::confirmText(const QString& fileName) const
{
    // Stays empty when no snapshot has that name, for instance after the list has changed.
    QString when;
    if (service_)
        for (const SnapshotInfo& s : service_->snapshots())
            if (s.fileName == fileName)
                when = momentText(s.takenAt, textLanguage());
    return texts().restoreConfirmText(when);
}

void BackupModel::restore(const QString& fileName)
{
    // The task holds the service by shared pointer, so the restore can finish even if this model
    // is destroyed meanwhile.
    if (session() && service_)
        session()->startBackground(_restore(this, service_, fileName));
}

QCoro::Task<> BackupModel::_restore(
    QPointer<BackupModel> self, std::shared_ptr<BackupService> service, QString fileName)
{
    // A foreground action: its failure is shown.
    QString failure;
    bool ok = false;
    try {
        auto restoring = service->restore(fileName);
        co_await restoring;
        ok = true;
    } catch (const std::exception& e) {
        // Copied here because the text belongs to the exception, which ends with this block. Other
        // exceptions leave it empty, so ok alone tells success from failure.
        failure = QString::fromUtf8(e.what());
    } catch (...) {
    }
    // The page may have closed during the wait; then nobody is left to tell.
    if (!self)
        co_return;
    const AppLocalizations& texts = self->texts();
    emit self->restoreFinished(ok, ok ? texts.restoreDone() : texts.restoreFailed(failure));
}

void BackupModel::refresh()
{
    if (service_)
        service_->refresh();
}

} // namespace dravik
