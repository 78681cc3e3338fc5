#pragma once

#include "core/providers/session_view_model.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

class BackupService;
class Session;

// The backups card and the restore page: the newest snapshot, "Back up now" with its
// progress, a failed snapshot's reason, the list of snapshots and their restore.
class BackupModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The run has a data folder to keep snapshots in.
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool restoring READ restoring NOTIFY changed)
    // 0 to 1 while a snapshot is written.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // The newest snapshot's moment and size, the progress, or that there is none yet.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // Why the last snapshot failed; empty when it worked.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Newest first: each { fileName, when, size, beforeRestore, spoken }.
    Q_PROPERTY(QVariantList snapshots READ snapshots NOTIFY changed)
    // Someone is signed in: the confirmation of a restore says what sync brings back.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)

public:
    explicit BackupModel(QObject* parent = nullptr);
    explicit BackupModel(Session& session, QObject* parent = nullptr);
    ~BackupModel() override;
    bool available() const;
    bool running() const;
    bool restoring() const;
    double progress() const;
    QString statusText() const;
    QString errorText() const;
    QVariantList snapshots() const;
    bool signedIn() const;

    Q_INVOKABLE void backUpNow();
    // The confirmation's text for the snapshot of that name.
    Q_INVOKABLE QString confirmText(const QString& fileName) const;
    // Restores the snapshot of that name; `restoreFinished` tells how it went.
    Q_INVOKABLE void restore(const QString& fileName);
    // Reads the folder again.
    Q_INVOKABLE void refresh() override;

signals:
    void changed();
    void signedInChanged();
    // `message` is the text to show: done, or the reason it failed.
    void restoreFinished(bool ok, const QString& message);

private:
    void attached(Session& session) override;
    void onLanguageChanged() override { emit changed(); }
    static QCoro::Task<> _restore(
        QPointer<BackupModel> self, std::shared_ptr<BackupService> service, QString fileName);

    std::shared_ptr<BackupService> service_;
    QMetaObject::Connection connection_;
};

} // namespace dravik
