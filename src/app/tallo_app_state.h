#pragma once

#include "app/language.h"
#include "core/providers/session_view_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <qcoro/qcorotask.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

class Session;

// The root's state: the start-up jobs, the lifecycle sync, the listener on the
// regular-payment templates, the language in effect and the entry gate's decision, all on the
// session of its engine.
class TalloAppState : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Entry entry READ entry NOTIFY entryChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    enum Entry { Loading, Login, Home, Failed };
    Q_ENUM(Entry)

    // One per engine, on the session of that engine.
    static TalloAppState* create(QQmlEngine* engine, QJSEngine*);
    explicit TalloAppState(Session& session, QObject* parent = nullptr);
    ~TalloAppState() override;

    Entry entry() const { return entry_; }
    // The interface language in effect (the session's language node).
    QString language() const { return textLanguage(); }

    // Runs once, when the root is first shown: lifecycle observer, seeding, update
    // service, and (after the first build) the materializer followed by one sync.
    Q_INVOKABLE void start();
    // The bundled fonts, once; the window calls it before loading the application.
    Q_INVOKABLE void loadFonts();
    // The gate's completion: `skipped` when the person goes on without signing in.
    Q_INVOKABLE void enterHome(bool skipped);
    // The language choice of Settings: "en", "ru", or empty for the system's language.
    // A choice that cannot be stored leaves the language as it was and signals
    // languageSaveFailed with the reason.
    Q_INVOKABLE void setLocale(const QString& code);

signals:
    void entryChanged();
    void languageChanged();
    void languageSaveFailed(const QString& reason);

private:
    static QCoro::Task<> _saveLocale(
        QPointer<TalloAppState> self, QPointer<Session> session, std::optional<QString> code);
    void readEntry();
    void runMaterializer();
    void startFollowUp();
    void afterMonth(bool anyway);
    void attached(Session& session) override;
    void onLanguageChanged() override;
    void onApplicationStateChanged(Qt::ApplicationState state);

    bool started_ = false;
    bool followUpStarted_ = false;
    bool paymentsStarted_ = false;
    bool wasActive_ = false;
    Entry entry_ = Loading;
    ToolkitTranslations toolkit_;
};

} // namespace dravik
