#pragma once

#include "core/db/sync_refusals.h"
#include "core/providers/session_view_model.h"
#include "core/utils/clock.h"
#include "features/settings/settings_logic.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// The account card: whether someone is signed in and as whom, the sync status, sync now,
// sign out, and the server address for the next sign-in.
class AccountModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Signed in only when a token is known to be stored; unknown counts as signed out.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // The stored address of the signed-in account; empty while it is read or when none is.
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // "accent", "rose" or "muted".
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY statusChanged)
    // Why syncs keep failing, while the status shows an error; else empty.
    Q_PROPERTY(QString failureText READ failureText NOTIFY statusChanged)
    // "Synced 2 minutes ago"; empty before the first sync that went through.
    Q_PROPERTY(QString lastSyncedText READ lastSyncedText NOTIFY lastSyncedChanged)
    // "3 changes waiting to sync"; empty when nothing waits.
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY backlogChanged)
    // "2 notes could not be synced"; empty when none.
    Q_PROPERTY(QString refusedText READ refusedText NOTIFY backlogChanged)
    // The rows the server would not take, each a map: "title", "reason", "kind" ("expense",
    // "plan" or "tag"), "editable" (false for tags and deleted rows) and "record" (what the
    // quick-add or add-plan sheet takes as its `edit`).
    Q_PROPERTY(QVariantList refusedRows READ refusedRows NOTIFY backlogChanged)

public:
    explicit AccountModel(QObject* parent = nullptr);
    explicit AccountModel(Session& session, QObject* parent = nullptr);
    ~AccountModel() override;
    bool signedIn() const;
    QString email() const { return email_; }
    QString statusText() const;
    QString statusTone() const;
    QString failureText() const;
    QString lastSyncedText() const;
    QString pendingText() const;
    QString refusedText() const;
    QVariantList refusedRows() const;

    // "Sync now": a foreground sync whose outcome is the status text.
    Q_INVOKABLE void syncNow();
    // "Sign out": the stream stops, the sign-in is forgotten, local data stays.
    Q_INVOKABLE void signOut();
    // Reads the signed-in state again (after the sign-in page has closed).
    Q_INVOKABLE void refreshSignIn();
    // Reads the address for the next sign-in; `serverUrlRead` brings it.
    Q_INVOKABLE void readServerUrl();
    // Stores the address typed (trimmed, trailing slashes removed; empty removes it).
    Q_INVOKABLE void saveServerUrl(const QString& text);
    // Reads again what waits to be synced (after a sheet has saved, say).
    Q_INVOKABLE void refreshBacklog();

signals:
    void signedInChanged();
    void emailChanged();
    void statusChanged();
    void serverUrlRead(const QString& url);
    // The sign-out has finished and the signed-in state has been read again.
    void signedOut();
    // What waits changed (not at every read: the list's buttons keep their focus).
    void backlogChanged();
    void lastSyncedChanged();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override;
    void onAuthChanged();
    static QCoro::Task<> _readEmail(QPointer<AccountModel> self, QPointer<Session> session);
    static QCoro::Task<> _signOut(QPointer<AccountModel> self, QPointer<Session> session);
    static QCoro::Task<> _readServerUrl(QPointer<AccountModel> self, QPointer<Session> session);
    static QCoro::Task<> _readBacklog(QPointer<AccountModel> self, QPointer<Session> session);
    settings::SyncView syncView() const;
    void followController();

    QString email_;
    bool wasSignedIn_ = false;
    SyncBacklog backlog_;
    std::optional<std::int64_t> lastSyncedMs_;
    bool backlogReading_ = false;
    bool backlogAgain_ = false;
    QMetaObject::Connection controllerConnection_;
    // Moves "Synced 2 minutes ago" on.
    std::unique_ptr<TimerHandle> tick_;
};

} // namespace dravik
