#pragma once

#include "app/app_backend.h"
#include "app/app_session.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <memory>

namespace dravik::test {

// A backend the test drives: it records the jobs asked for and reports what it is told.
class FakeBackend final : public AppBackend {
public:
    QStringList calls;
    bool materializerFails = false;
    bool localeWriteFails = false;

    void startSeeding() override { calls << "seed"; }
    void startUpdateService() override { calls << "update"; }
    QCoro::Task<> runMaterializer() override
    {
        calls << "materializer";
        if (materializerFails)
            throw std::runtime_error("materializer failed");
        co_return;
    }
    QCoro::Task<> syncNow() override
    {
        calls << "sync";
        co_return;
    }
    void listenRecurring(std::function<void()> onChange) override { recurring = onChange; }
    void watchEntry(std::function<void(EntryState)> onChange) override
    {
        entry = onChange;
        entry(initialEntry);
    }
    QCoro::Task<> enterHome(bool skipped) override
    {
        calls << (skipped ? "enterHome(skipped)" : "enterHome");
        entry(EntryState::home);
        co_return;
    }
    void watchLocale(std::function<void(std::optional<QString>)> onChange) override
    {
        locale = onChange;
        locale(storedLocale);
    }
    QCoro::Task<> setLocale(std::optional<QString> code) override
    {
        if (localeWriteFails)
            throw std::runtime_error("the preferences file is read-only");
        locale(code);
        co_return;
    }

    EntryState initialEntry = EntryState::home;
    std::optional<QString> storedLocale;
    std::function<void()> recurring;
    std::function<void(EntryState)> entry;
    std::function<void(std::optional<QString>)> locale;
};

// The real window, loaded offscreen with a fake backend.
class Scene {
public:
    explicit Scene(EntryState entry = EntryState::home, std::optional<QString> locale = {},
        QSize size = {1280, 860});
    ~Scene();

    FakeBackend& backend() { return *backend_; }
    QQmlApplicationEngine& engine() { return *engine_; }
    QQuickWindow* window() const { return window_; }
    // The first object named `name` anywhere in the window (popups included).
    QObject* find(const QString& name) const;
    QQuickItem* item(const QString& name) const;
    // True when an item named `name` exists and is visible.
    bool shows(const QString& name) const;
    void resize(int width, int height = 860);
    // Lets animations and pending work run for `ms`.
    void settle(int ms = 50);

private:
    FakeBackend* backend_;
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

} // namespace dravik::test
