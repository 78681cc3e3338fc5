#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWindow;

namespace dravik::test {

// The window's accessibility tree as a screen reader reads it: AT-SPI lists every child
// the interfaces report, shown or not. Read it afresh after the window changes.
class AccessibleTree {
public:
    // Turns accessibility on first (see activate).
    explicit AccessibleTree(QWindow* window);

    // Turns the platform's accessibility on for the rest of the run, as a screen reader
    // does; call it before loading a window to have its items set up as they are made.
    static void activate();

    // Every interface below the window's, depth first.
    QList<QAccessibleInterface*> all() const;
    // Those named exactly `name`, of `role` when given.
    QList<QAccessibleInterface*> named(
        const QString& name, std::optional<QAccessible::Role> role = {}) const;
    // The one named `name` (of `role`); null when there is none or more than one.
    QAccessibleInterface* one(
        const QString& name, std::optional<QAccessible::Role> role = {}) const;
    // What a screen reader would stumble on: an interface that is not shown, or one
    // without a name (bare containers aside); one line each.
    QStringList faults() const;
    // Runs the press action; false when the interface does not offer one.
    static bool press(QAccessibleInterface* iface);
    // One line per interface: indent, role, name; for failure messages.
    QString dump() const;

private:
    QAccessibleInterface* root_ = nullptr;
};

} // namespace dravik::test
