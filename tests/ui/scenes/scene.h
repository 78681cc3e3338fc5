#pragma once

#include "app/app_session.h"
#include "core/db/database.h"
#include "support/fake_services.h"
#include "support/root_fakes.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <memory>
#include <optional>

namespace dravik::test {

// The real window, loaded offscreen on a session of fakes: the entry decision held at
// `entry`, the stored language `locale`, and a materializer (whose runs do as `runs` says)
// and sync controller that record what the root asks of them in `calls()`. The frame alone:
// every section, Settings, the sign-in screen and the quick-add sheet are stand-ins
// (stand_ins/), and nothing else leads anywhere, so these tests do not depend on the
// screens inside the frame.
class Scene {
public:
    explicit Scene(Entry entry = Entry::home, std::optional<QString> locale = {},
        QSize size = {1280, 860}, Runs runs = Runs::succeed);
    ~Scene();

    // The system's preferred languages of the scenes made from now on; nothing for the
    // machine's own.
    static void setSystemLanguages(std::optional<QStringList> languages);

    AppSession& session() { return *session_; }
    ProviderContainer& container() { return session_->container(); }
    AppDatabase& db();
    FakePreferences& prefs() { return *services_.preferences; }
    // "materializer" and "sync", in the order the root asked for them.
    QStringList& calls() { return *calls_; }
    // Lets materializer runs told to wait go on.
    void releaseMaterializer() { materializerHold_->open(); }

    QQmlApplicationEngine& engine() { return *engine_; }
    QQuickWindow* window() const { return window_; }
    // The first object named `name` anywhere in the window (popups included).
    QObject* find(const QString& name) const;
    QQuickItem* item(const QString& name) const;
    // True when an item named `name` exists and is visible.
    bool shows(const QString& name) const;
    void resize(int width, int height = 860);
    // Lets work already under way land (support/settle.h). Motion is off in a scene
    // (setMotion), so no animation is left to wait for.
    void settle();

private:
    FakeServices services_;
    std::shared_ptr<QStringList> calls_ = std::make_shared<QStringList>();
    std::shared_ptr<Latch> hold_ = std::make_shared<Latch>();
    std::shared_ptr<Latch> materializerHold_ = std::make_shared<Latch>();
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

} // namespace dravik::test
