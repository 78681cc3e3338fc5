/*
 * Puts a QML window on screen, finds items in it by object name and drives them with synthetic
 * input or accessibility presses. openShell builds the window from the inline QML and owns it,
 * while adoptWindow takes one that belongs to the engine. Both end in show, which throws if the
 * window is never exposed. Lookups walk the object tree afresh on each call, so they see items
 * created since the last one.
 */
#include "support/shell_scene.h"

#include "app/app_session.h"
#include "core/providers/session.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QSet>
#include <QtTest/QTest>

#include <stdexcept>

namespace dravik::test {

namespace {

const char* const kShell = R"(
import QtQuick
import Dravik
import Dravik.Theme as Theme

Window {
    visible: true
    color: Theme.Palette.bg
    AppShell { anchors.fill: parent }
}
)";

// Goes depth first through QObject children and then visual child items, because an item's visual
// parent need not be its QObject parent. `seen` keeps an object reachable both ways from being
// listed twice, and also ends the recursion.
void collect(QObject* root, QSet<QObject*>& seen, QList<QObject*>& out)
{
    if (!root || seen.contains(root))
        return;
    seen.insert(root);
    out.append(root);
    for (QObject* child : root->children())
        collect(child, seen, out);
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            collect(child, seen, out);
}

} // namespace

ShellScene::~ShellScene()
{
    closeWindow();
}

void ShellScene::openShell(Session& session, QSize size)
{
    engine_ = std::make_unique<QQmlApplicationEngine>();
    session.attach(*engine_);
    setupEngine(*engine_);
    QQmlComponent component(engine_.get());
    component.setData(kShell, QUrl(QStringLiteral("qrc:/shell_scene.qml")));
    window_ = qobject_cast<QQuickWindow*>(component.create());
    if (!window_)
        throw std::runtime_error(component.errorString().toStdString());
    ownsWindow_ = true;
    show(size);
}

void ShellScene::adoptWindow(
    std::unique_ptr<QQmlApplicationEngine> engine, QQuickWindow* window, QSize size)
{
    engine_ = std::move(engine);
    window_ = window;
    ownsWindow_ = false; // the engine's root object
    show(size);
}

void ShellScene::show(QSize size)
{
    window_->resize(size);
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the window was never exposed");
}

void ShellScene::closeWindow()
{
    // The component handed its window to the caller, so it is deleted here while its engine still
    // exists. An adopted window goes with the engine below.
    if (ownsWindow_)
        delete window_;
    window_ = nullptr;
    ownsWindow_ = false;
    engine_.reset();
    // Items the engine left for later deletion (a page stack's pages) go before the session.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<QObject*> ShellScene::all() const
{
    QSet<QObject*> seen;
    QList<QObject*> out;
    if (!window_)
        return out;
    collect(window_, seen, out);
    // The content item of an ApplicationWindow is no QObject child of it.
    collect(window_->contentItem(), seen, out);
    return out;
}

QList<QQuickItem*> ShellScene::shownAll(const QString& name) const
{
    QList<QQuickItem*> out;
    for (QObject* o : all()) {
        auto* item = qobject_cast<QQuickItem*>(o);
        if (item && o->objectName() == name && item->isVisible())
            out.append(item);
    }
    return out;
}

QQuickItem* ShellScene::shown(const QString& name) const
{
    // value(0) gives a null pointer when the list is empty, where first() would assert.
    return shownAll(name).value(0);
}

bool ShellScene::waitShown(const QString& name, bool shownOrNot) const
{
    return waitUntil([&] { return (shown(name) != nullptr) == shownOrNot; });
}

void ShellScene::showSection(int index, const QString& screen)
{
    // Sections count from 0 and the keys from 1, so index 2 sends Ctrl+3.
    QTest::keyClick(window_, Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
    waitShown(screen);
    QTest::qWait(400); // the section's entry
}

bool ShellScene::press(const QString& name, std::optional<QAccessible::Role> role) const
{
    QAccessibleInterface* iface = nullptr;
    // The predicate keeps what it finds, so `iface` holds the match of the last poll.
    if (!waitUntil([&] { return (iface = tree().one(name, role)) != nullptr; }))
        return false;
    return AccessibleTree::press(iface);
}

void ShellScene::click(QQuickItem* item) const
{
    // Mouse events take window coordinates: a 100 by 40 item with its corner at scene (10, 20) is
    // clicked at (60, 40).
    const QPoint c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, c);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, c, 30);
    QCoreApplication::processEvents();
}

void ShellScene::type(const QString& text) const
{
    for (QChar ch : text)
        QTest::keyClick(window_, ch.toLatin1());
}

} // namespace dravik::test
