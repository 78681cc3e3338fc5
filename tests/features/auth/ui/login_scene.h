#pragma once

#include "app/app_backend.h"
#include "core/db/database.h"
#include "core/state/state.h"
#include "core/sync/sync_engine.h"
#include "memory_stores.h"
#include "scripted_server.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

namespace dravik::test {

// A store in a temporary folder, a sync engine on it whose next sign-in goes to the
// scripted server, the screens' container holding both, and a window with the sign-in
// screen. The screen's completion callback writes "S" (skipped) or "F" (signed in) to the
// window's `log`.
class LoginScene {
public:
    LoginScene(int width = 600, int height = 900, bool showSkip = true,
        const QString& language = QStringLiteral("en"));
    ~LoginScene();

    ScriptedServer& server() { return server_; }
    AppDatabase& db() { return *db_; }
    SyncEngine& engine() { return *engine_; }
    MemorySecretStore& secrets() { return *secrets_; }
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
    QTemporaryDir dir_;
    ScriptedServer server_;
    std::shared_ptr<AppDatabase> db_;
    std::shared_ptr<MemorySecretStore> secrets_;
    std::shared_ptr<SyncEngine> engine_;
    std::shared_ptr<int> syncs_ = std::make_shared<int>(0);
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<QQmlApplicationEngine> qml_;
    QQuickWindow* window_ = nullptr;
};

} // namespace dravik::test
