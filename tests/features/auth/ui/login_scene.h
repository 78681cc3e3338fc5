#pragma once

#include "core/db/database.h"
#include "core/providers/session.h"
#include "core/sync/sync_engine.h"
#include "scripted_server.h"
#include "support/fake_services.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace dravik::test {

// A session of fakes whose sync engine's next sign-in goes to the scripted server, and a
// window with the sign-in screen. The first sync after sign-in goes straight to the engine
// and is counted. The screen's completion callback writes "S" (skipped) or "F" (signed in)
// to the window's `log`.
class LoginScene {
public:
    LoginScene(int width = 600, int height = 900, bool showSkip = true,
        const QString& language = QStringLiteral("en"));
    ~LoginScene();

    ScriptedServer& server() { return server_; }
    AppDatabase& db() { return *db_; }
    SyncEngine& engine() { return *engine_; }
    MemoryCredentialStore& secrets() { return *services_.credentials; }
    QQuickWindow* window() const { return window_; }
    int firstSyncs() const { return *syncs_; }

    QObject* find(const QString& name) const;
    // The model's property, read through the QML object.
    QVariant model(const char* property) const;
    QString log() const;

    void click(const QString& name) const;
    // Focuses the field and types `text` key by key.
    void type(const QString& field, const QString& text) const;
    // Focuses the field and pastes `text` from the clipboard.
    void paste(const QString& field, const QString& text) const;
    // Takes the screen away, as an opener does.
    void closeScreen();

private:
    FakeServices services_;
    ScriptedServer server_;
    std::shared_ptr<int> syncs_ = std::make_shared<int>(0);
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
    std::shared_ptr<SyncEngine> engine_;
    std::unique_ptr<QQmlApplicationEngine> qml_;
    QQuickWindow* window_ = nullptr;
};

} // namespace dravik::test
