#pragma once

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/update/update_service.h"
#include "platform/save_file_dialog.h"
#include "support/fake_services.h"
#include "support/root_fakes.h"
#include "support/shell_scene.h"

#include <memory>
#include <optional>

namespace dravik::test {

// The save-file dialog of the tests: answers with `answer` (nothing: cancelled).
class FakeSaveDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askSavePath(QString suggestedName, QObject*) override
    {
        asked << suggestedName;
        // A copy: the answer stays for the next request.
        std::optional<QString> chosen = answer;
        co_return chosen;
    }
    std::optional<QString> answer;
    QStringList asked;
};

// An update framework the test speaks for: it reports what the test says.
class ScriptedUpdates final : public UpdateFramework {
public:
    void addListener(UpdateListener* l) override { listeners.push_back(l); }
    void removeListener(UpdateListener* l) override { std::erase(listeners, l); }
    void setFeedUrl(const QUrl&) override { }
    void setCheckInterval(std::chrono::seconds) override { }
    QCoro::Task<> checkInBackground() override { co_return; }
    QCoro::Task<> checkInteractively() override
    {
        ++interactiveChecks;
        co_return;
    }
    void report(bool available)
    {
        for (UpdateListener* l : std::vector(listeners)) {
            if (available)
                l->updateFound({QStringLiteral("0.2.0"), QUrl()});
            else
                l->updateNotFound();
        }
    }
    std::vector<UpdateListener*> listeners;
    int interactiveChecks = 0;
};

// The whole window over a session of fakes at the shell (a seeded store, the system clock),
// with a save-file dialog and an update framework of the test's own.
class SettingsScene : public ShellScene {
public:
    // `appData`: the run's data folder, where snapshots of the store go (none by default).
    explicit SettingsScene(QSize size = {1280, 860}, bool signedIn = false,
        std::optional<QString> locale = {}, QString appData = {});
    ~SettingsScene();

    AppSession& session() { return *session_; }
    ProviderContainer& container() { return session_->container(); }
    AppDatabase& db();
    FakeServices& services() { return services_; }
    FakeSaveDialog& dialog() { return *dialog_; }
    ScriptedUpdates& updates() { return *updates_; }
    QStringList& calls() { return *calls_; }

    // Opens the settings page as the shell's button does.
    bool openSettings();
    // Gives `item` the keyboard focus, as Tab would.
    void focus(QQuickItem* item) const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    int pageDepth() const;
    int sectionIndex() const;
    // True when the page stack is not moving a page in or out.
    bool pagesIdle() const;
    // Lets work already under way land (support/settle.h); motion is off in the scene.
    void settle();

private:
    FakeServices services_;
    std::shared_ptr<QStringList> calls_ = std::make_shared<QStringList>();
    std::shared_ptr<Latch> hold_ = std::make_shared<Latch>();
    std::shared_ptr<FakeSaveDialog> dialog_ = std::make_shared<FakeSaveDialog>();
    std::shared_ptr<ScriptedUpdates> updates_ = std::make_shared<ScriptedUpdates>();
    std::unique_ptr<AppSession> session_;
};

} // namespace dravik::test
