#pragma once

#include "core/providers/session_view_model.h"
#include "features/auth/login_flow.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// The sign-in screen's state and its two requests. The screen binds the fields both ways
// and reacts to `completed`, which it turns into its opener's completion callback.
class LoginModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // 0 for the e-mail step, 1 for the code step.
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The sentence telling what went wrong, in the language; empty when no message is shown.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // What the server or the system said, shown smaller under the sentence; may be empty.
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY errorChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    // Always filtered: digits only, at most six.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // The address the code went to, as the explanation of the code step shows it.
    Q_PROPERTY(QString sentTo READ sentTo NOTIFY emailChanged)

public:
    enum Step { EmailStep = 0, CodeStep = 1 };
    Q_ENUM(Step)

    // Made by QML: signs in through the session of its engine.
    explicit LoginModel(QObject* parent = nullptr);
    // Made in C++: signs in through `session`.
    explicit LoginModel(Session& session, QObject* parent = nullptr);
    ~LoginModel() override;

    int step() const { return flow_.step() == LoginStep::email ? EmailStep : CodeStep; }
    bool busy() const { return flow_.busy(); }
    QString error() const;
    QString errorDetail() const { return flow_.error().detail; }
    QString email() const { return flow_.email(); }
    void setEmail(const QString& text);
    QString code() const { return flow_.code(); }
    void setCode(const QString& text);
    QString sentTo() const { return flow_.email().trimmed(); }

    // "Get code", Enter in the e-mail field and "Send code again".
    Q_INVOKABLE void requestCode();
    // "Sign in" and Enter in the code field.
    Q_INVOKABLE void verify();
    // "Use a different email".
    Q_INVOKABLE void useDifferentEmail();
    // What the code field keeps of `text`.
    Q_INVOKABLE QString filterCode(const QString& text) const { return filterLoginCode(text); }

signals:
    void stepChanged();
    void busyChanged();
    void errorChanged();
    void emailChanged();
    void codeChanged();
    // A code was checked and the first sync has run: the opener takes over.
    void completed();

private:
    QCoro::Task<> _requestCode(QString address);
    QCoro::Task<> _verify(QString address, QString code);
    // Emits the change signals for whatever differs from `before`.
    void announce(const LoginFlow& before);
    void onLanguageChanged() override;

    LoginFlow flow_;
};

} // namespace dravik
