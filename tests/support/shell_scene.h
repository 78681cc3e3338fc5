#pragma once

#include "support/accessible_tree.h"

#include <QList>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace dravik {
class Session;
}

namespace dravik::test {

// A window of the application over a session of fakes, and the ways a scene test reaches
// into it as a user or a screen reader would: items on show by name, accessible controls
// pressed, mouse clicks, typing. A scene owns its session; its destructor calls
// `closeWindow()` first, so the window and the engine go before the session they read.
class ShellScene {
public:
    ShellScene(const ShellScene&) = delete;
    ShellScene& operator=(const ShellScene&) = delete;

    QQuickWindow* window() const { return window_; }
    AccessibleTree tree() const { return AccessibleTree(window_); }

    // Every object of the window (children and child items, popups included).
    QList<QObject*> all() const;
    // The items named `name` that are on show.
    QList<QQuickItem*> shownAll(const QString& name) const;
    // The first item named `name` that is on show, or null.
    QQuickItem* shown(const QString& name) const;
    // Waits until an item named `name` is on show (or, with false, none is).
    bool waitShown(const QString& name, bool shownOrNot = true) const;
    // Waits until the popup named `name` is open (with false, until none is).
    bool waitOpened(const QString& name, bool openedOrNot = true) const;
    // Waits until the keyboard focus is on `item` or inside it.
    bool waitFocusIn(const QQuickItem* item) const;
    // Waits until `item` and what holds it stand where their entries leave them: no fade or
    // slide (properties `slide`, `shift`) short of its end, and drawn so (see waitFrames).
    bool waitStill(const QQuickItem* item) const;
    // Waits until nothing on show is short of the end of its entry (as waitStill) and every
    // popup has finished opening or closing.
    bool waitAllStill() const;
    // Waits until the window has drawn two frames: what was laid out since is made and placed
    // (views make their delegates as they lay out, before a frame).
    bool waitFrames() const;
    // Shows section `index` (0 feed, 1 calendar, 2 plans, 3 statistics) by its shortcut and
    // waits for `screen` to be on show and the section before it to be gone.
    void showSection(int index, const QString& screen);
    // Waits for the one accessible interface named `name` (of `role`) and presses it.
    bool press(const QString& name, std::optional<QAccessible::Role> role = {}) const;
    // Clicks the centre of `item`, pressed and released a moment apart as a hand does: a
    // press and release at the same instant inside a Flickable does not reach a text field.
    void click(QQuickItem* item) const;
    // Types `text` key by key into the focused item.
    void type(const QString& text) const;

protected:
    ShellScene() = default;
    ~ShellScene();

    // Every engine a scene makes has motion off (setMotion) before it loads QML: animations
    // end as they start, and tests wait on the states they lead to.
    // The application's shell alone (no entry gate) in a window over `session`, at `size`.
    void openShell(Session& session, QSize size);
    // A window the engine made (the whole application, say), at `size`; the engine's
    // motion turned off by its maker.
    void adoptWindow(
        std::unique_ptr<QQmlApplicationEngine> engine, QQuickWindow* window, QSize size);
    // Deletes the window and then the engine; safe to call twice.
    void closeWindow();

    QQmlApplicationEngine* engine() const { return engine_.get(); }

private:
    void show(QSize size);

    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    bool ownsWindow_ = false;
};

} // namespace dravik::test
