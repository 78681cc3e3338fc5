/*
 * Lets tests examine a window through Qt's accessibility interfaces. The constructor turns
 * accessibility on and keeps the window's interface as the root; each query then walks the tree
 * again from there, so answers follow the window as it changes. Lookups by name and the list of
 * faults build on all(), while dump() uses the walk directly because it needs the depths.
 */
#include "support/accessible_tree.h"

#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>

namespace dravik::test {

namespace {

// Adds each child before its own children, so the list reads from top to bottom like an indented
// outline. A null child is skipped along with whatever would lie below it.
void walk(QAccessibleInterface* iface, int depth, QList<std::pair<QAccessibleInterface*, int>>& out)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child)
            continue;
        out.append({child, depth});
        walk(child, depth + 1, out);
    }
}

QList<std::pair<QAccessibleInterface*, int>> walkFrom(QAccessibleInterface* root)
{
    QList<std::pair<QAccessibleInterface*, int>> out;
    // The root itself is not listed: its children have depth 0. A null root gives an empty list,
    // so the queries need no check of their own.
    if (root)
        walk(root, 0, out);
    return out;
}

} // namespace

AccessibleTree::AccessibleTree(QWindow* window)
{
    // Comes before the query so that accessibility is already on when the window's interface is
    // asked for.
    activate();
    root_ = QAccessible::queryAccessibleInterface(window);
}

void AccessibleTree::activate()
{
    // What the platform's bridge does when a screen reader starts: items made from now on
    // set up their accessible roles and names, and the living ones are told at once.
    if (QPlatformAccessibility* platform
        = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
}

QList<QAccessibleInterface*> AccessibleTree::all() const
{
    QList<QAccessibleInterface*> out;
    for (const auto& [iface, depth] : walkFrom(root_))
        out.append(iface);
    return out;
}

QList<QAccessibleInterface*> AccessibleTree::named(
    const QString& name, std::optional<QAccessible::Role> role) const
{
    QList<QAccessibleInterface*> out;
    // The name must match in full and in case; without a role, any role passes.
    for (QAccessibleInterface* iface : all())
        if (iface->text(QAccessible::Name) == name && (!role || iface->role() == *role))
            out.append(iface);
    return out;
}

QAccessibleInterface* AccessibleTree::one(
    const QString& name, std::optional<QAccessible::Role> role) const
{
    const QList<QAccessibleInterface*> hits = named(name, role);
    // Two matches count as a failure, so a test cannot act on whichever happened to come first.
    return hits.size() == 1 ? hits.first() : nullptr;
}

QStringList AccessibleTree::faults() const
{
    // Bare containers (popups included: Qt 6.4 gives QML no way to name them), scroll bars
    // and scroll indicators carry no name.
    static const QAccessible::Role containers[] = {QAccessible::Client, QAccessible::Pane,
        QAccessible::LayeredPane, QAccessible::Dialog, QAccessible::PopupMenu, QAccessible::Window,
        QAccessible::ScrollBar, QAccessible::Indicator};
    QStringList out;
    for (QAccessibleInterface* iface : all()) {
        // Identifies the interface as role in hex, class and quoted name; "?" stands in when there
        // is no object behind it.
        const QString what = QString::number(int(iface->role()), 16) + QLatin1Char(' ')
            + QString::fromLatin1(
                iface->object() ? iface->object()->metaObject()->className() : "?")
            + QStringLiteral(" \"") + iface->text(QAccessible::Name) + QLatin1Char('"');
        if (iface->state().invisible)
            out << QStringLiteral("hidden: ") + what;
        // A name of nothing but spaces counts as missing. This check is separate from the one
        // above, so a hidden interface without a name gives two lines.
        if (iface->text(QAccessible::Name).trimmed().isEmpty()
            && std::find(std::begin(containers), std::end(containers), iface->role())
                == std::end(containers))
            out << QStringLiteral("unnamed: ") + what;
    }
    return out;
}

bool AccessibleTree::press(QAccessibleInterface* iface)
{
    // Accepts null, so the result of one() can be passed straight in and a failed lookup comes
    // back as false.
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    // True means the action was offered and requested, not that it had an effect; check that
    // separately.
    return true;
}

QString AccessibleTree::dump() const
{
    QString out;
    for (const auto& [iface, depth] : walkFrom(root_)) {
        // Two spaces for each level, so depth 3 is indented by six.
        out += QString(depth * 2, QLatin1Char(' '));
        // The role is printed in hex, so a push button shows as 2b.
        out += QString::number(int(iface->role()), 16) + QLatin1Char(' ');
        out += QLatin1Char('"') + iface->text(QAccessible::Name) + QLatin1Char('"');
        if (iface->state().invisible)
            out += QStringLiteral(" (invisible)");
        if (iface->object())
            out += QLatin1Char(' ')
                + QString::fromLatin1(iface->object()->metaObject()->className());
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace dravik::test
