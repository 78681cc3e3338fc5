#pragma once

#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/fake_clock.h"
#include "support/accessible_tree.h"
#include "support/fake_services.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace dravik::test {

// The application's shell over a session of fakes (a seeded store in a temporary folder, a
// clock standing at Sunday 15 March 2026, midday) at a given width, opened at the plans
// section.
class PlansScene {
public:
    explicit PlansScene(int width = 800, int height = 860);
    ~PlansScene();

    AppDatabase& db() { return *db_; }
    Session& session() { return *session_; }
    FakeClock& clock() { return *clock_; }
    QQuickWindow* window() const { return window_; }
    AccessibleTree tree() const { return AccessibleTree(window_); }

    // Shows section `index` (0 feed, 2 plans) by its shortcut.
    void showSection(int index);
    // The first item named `name` that is on show, or null.
    QQuickItem* shown(const QString& name) const;
    // Waits for the one accessible interface named `name` (of `role`) and presses it.
    bool press(const QString& name, std::optional<QAccessible::Role> role = {}) const;
    // Clicks the centre of `item` with the mouse.
    void click(QQuickItem* item) const;
    // Types `text` key by key into the focused item.
    void type(const QString& text) const;
    // The open sheet's form named `name` (its model as "model"), once it has the focus.
    QObject* sheet(const QString& name) const;
    // Waits until no sheet is open.
    bool sheetsClosed() const;

    static const QString kToday;

private:
    std::shared_ptr<FakeClock> clock_;
    FakeServices services_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

// A plan as the store takes it: roubles, no tag, no day, no note unless set after.
WishlistItemsCompanion plan(
    const QString& id, const QString& title, std::int64_t amountMinor, std::int64_t priority,
    bool purchased = false);

} // namespace dravik::test
