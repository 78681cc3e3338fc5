#pragma once

#include "core/state/state_scope.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// The account card: whether someone is signed in and as whom, the sync status, sync now,
// sign out, and the server address for the next sign-in.
class AccountModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // Signed in only when a token is known to be stored; unknown counts as signed out.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // The stored address of the signed-in account; empty while it is read or when none is.
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // "accent", "rose" or "muted".
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY statusChanged)

public:
    explicit AccountModel(QObject* parent = nullptr);
    explicit AccountModel(Session& session, QObject* parent = nullptr);
    ~AccountModel() override;

    void classBegin() override;
    void componentComplete() override { }

    QString language() const { return language_; }
    void setLanguage(const QString& code);
    bool signedIn() const;
    QString email() const { return email_; }
    QString statusText() const;
    QString statusTone() const;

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

signals:
    void languageChanged();
    void signedInChanged();
    void emailChanged();
    void statusChanged();
    void serverUrlRead(const QString& url);
    // The sign-out has finished and the signed-in state has been read again.
    void signedOut();

private:
    void attach(Session& session);
    void onAuthChanged();
    static QCoro::Task<> _readEmail(QPointer<AccountModel> self, QPointer<Session> session);
    static QCoro::Task<> _signOut(QPointer<AccountModel> self, QPointer<Session> session);
    static QCoro::Task<> _readServerUrl(QPointer<AccountModel> self, QPointer<Session> session);

    QPointer<Session> session_;
    QString language_ = QStringLiteral("en");
    QString email_;
    bool wasSignedIn_ = false;
    // Last: its subscriptions close before anything they call goes.
    StateScope scope_;
};

} // namespace dravik
