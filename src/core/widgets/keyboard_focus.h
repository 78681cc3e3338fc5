#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickWindow;

namespace dravik {

// Where the keyboard is, as a person sees it, for the whole application:
// - `item`: the item that took the focus from the keyboard (Tab, Backtab, a shortcut), until
//   a click or the program moves the focus elsewhere. Focus rings show on that item alone,
//   so a click never leaves a ring behind. The views around it scroll it into sight.
// - Enter and Return press a focused push button, as Space does (Qt Quick takes Space only).
//   On a choice (a chip, a segment, a check box) they are left to the form around it.
// - When the focus falls out of every item (a popup closed and the item that opened it is
//   gone, as a plan bought in its sheet leaves its list), it goes back to the newest item
//   that had it and still shows, or to that item's nearest surviving container: the
//   shell's shortcuts keep working without a click.
class KeyboardFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)

public:
    static KeyboardFocus* instance();
    static KeyboardFocus* create(QQmlEngine*, QJSEngine*);
    // Watches the application's events from now on; calling it again does nothing.
    static void install();

    QQuickItem* item() const;
    // Gives the focus to `item`, with its ring when `keyboard`.
    static void give(QQuickItem* item, bool keyboard);

signals:
    void itemChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardFocus() = default;

    // One item that had the focus, with its containers at that time, nearest first.
    struct Visit {
        QPointer<QQuickWindow> window;
        QPointer<QQuickItem> item;
        QList<QPointer<QQuickItem>> containers;
        bool keyboard = false;
    };

    void focusedIn(QQuickItem* item, Qt::FocusReason reason);
    void watch(QQuickWindow* window);
    void activeFocusMoved(QQuickWindow* window);
    void giveBack(QQuickWindow* window);
    void update();
    bool pressesAsSpace(QObject* watched, QEvent* event);

    QPointer<QQuickItem> focused_;
    bool keyboard_ = false;
    QPointer<QQuickItem> shown_;
    QList<Visit> visits_;
};

} // namespace dravik
