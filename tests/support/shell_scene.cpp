/*
 * Drives a real QML window for tests: it builds or adopts the window, finds objects in it, waits
 * for states and sends input. Every lookup and most waits rest on one walk over the window's
 * objects, repeated at each poll, so no pointer is kept between polls. A derived scene first calls
 * openShell or adoptWindow, which set the engine and window that the other methods read. Waits
 * report a timeout as false, while setup throws.
 */
#include "support/shell_scene.h"

#include "app/app_session.h"
#include "core/providers/session.h"
#include "core/theme/ui_metrics.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QSet>
#include <QtTest/QTest>

#include <stdexcept>

namespace dravik::test {

namespace {

// How long the waits below give a state. They turn the loop as QTest::qWait does, deleting
// what was left for deletion (a closed popup, a section that has left).
constexpr int kPatience = 10000;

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

// Follows both QObject children and visual child items, since an item's visual parent need not be
// its QObject parent. An object reachable both ways is listed once, in the place it was first met.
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

// A base destructor runs after the derived scene's members are gone, so a scene that holds its
// session as a member must call closeWindow in its own destructor. This call then finds nothing
// left to close.
ShellScene::~ShellScene()
{
    closeWindow();
}

void ShellScene::openShell(Session& session, QSize size)
{
    engine_ = std::make_unique<QQmlApplicationEngine>();
    setMotion(*engine_, false);
    session.attach(*engine_);
    setupEngine(*engine_);
    QQmlComponent component(engine_.get());
    component.setData(kShell, QUrl(QStringLiteral("qrc:/shell_scene.qml")));
    window_ = qobject_cast<QQuickWindow*>(component.create());
    if (!window_)
        throw std::runtime_error(component.errorString().toStdString());
    // Set before show, which may throw: closeWindow then still deletes the window, which create()
    // made without a parent.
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
    // An owned window goes while its engine still lives; an adopted one is left to the engine's
    // reset below.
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
        // isVisible is false as well when an ancestor is hidden, but it ignores opacity.
        if (item && o->objectName() == name && item->isVisible())
            out.append(item);
    }
    return out;
}

QQuickItem* ShellScene::shown(const QString& name) const
{
    return shownAll(name).value(0);
}

bool ShellScene::waitShown(const QString& name, bool shownOrNot) const
{
    return waitUntil([&] { return (shown(name) != nullptr) == shownOrNot; });
}

bool ShellScene::waitOpened(const QString& name, bool openedOrNot) const
{
    return QTest::qWaitFor(
        [&] {
            // A popup is not a QQuickItem, so shown() cannot find it; its `opened` property is
            // read from the full object list instead.
            for (QObject* o : all())
                if (o->objectName() == name && o->property("opened").toBool())
                    return openedOrNot;
            return !openedOrNot;
        },
        kPatience);
}

bool ShellScene::waitFocusIn(const QQuickItem* item) const
{
    return QTest::qWaitFor(
        [&] {
            const QQuickItem* focus = window_->activeFocusItem();
            return item && focus && (focus == item || item->isAncestorOf(focus));
        },
        kPatience);
}

namespace {
// True when `i` has a fade or slide of an entry (`slide`, `shift`) short of its end.
bool entering(const QQuickItem* i)
{
    for (const char* moving : {"slide", "shift"}) {
        // An item without the property gives an invalid QVariant and is passed over. So opacity
        // 0.5 counts as moving only on an item that has `slide` or `shift`, even when that is
        // already 0.
        const QVariant v = i->property(moving);
        if (v.isValid() && (v.toDouble() != 0 || i->opacity() != 1))
            return true;
    }
    return false;
}
} // namespace

bool ShellScene::waitFrames() const
{
    int frames = 0;
    const QMetaObject::Connection counting
        = QObject::connect(window_, &QQuickWindow::frameSwapped, window_, [&] { ++frames; });
    const bool drawn = QTest::qWaitFor(
        [&] {
            // An idle window draws nothing, so each poll asks for a frame.
            window_->update();
            return frames >= 2;
        },
        kPatience);
    // The lambda refers to the local `frames`, so it must not outlive this call.
    QObject::disconnect(counting);
    return drawn;
}

bool ShellScene::waitStill(const QQuickItem* item) const
{
    const auto still = [&] {
        for (const QQuickItem* i = item; i; i = i->parentItem())
            if (entering(i))
                return false;
        return item != nullptr;
    };
    // Checked again after the frames, because drawing them can create items or start a new entry.
    return QTest::qWaitFor(still, kPatience) && waitFrames() && still();
}

bool ShellScene::waitAllStill() const
{
    const auto still = [&] {
        for (QObject* o : all()) {
            auto* item = qobject_cast<QQuickItem*>(o);
            if (item && item->isVisible() && entering(item))
                return false;
            // A popup is open or closed once `opened` and `visible` agree.
            const QVariant opened = o->property("opened");
            // For example, a closing popup has `opened` false while `visible` is still true.
            if (!item && opened.isValid() && opened.toBool() != o->property("visible").toBool())
                return false;
        }
        return true;
    };
    return QTest::qWaitFor(still, kPatience) && waitFrames() && still();
}

void ShellScene::showSection(int index, const QString& screen)
{
    // Index 2 gives Key_3, so Ctrl+3.
    QTest::keyClick(window_, Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
    waitShown(screen);
    // The section left behind is dropped once its exit has played (at once, motion being off).
    (void)QTest::qWaitFor(
        [&] { return shownAll(QStringLiteral("sectionFrame")).size() == 1; }, kPatience);
    (void)waitFrames();
}

bool ShellScene::press(const QString& name, std::optional<QAccessible::Role> role) const
{
    QAccessibleInterface* iface = nullptr;
    // The tree is read anew at each poll; a name held by two interfaces gives null and waits out
    // the time.
    if (!waitUntil([&] { return (iface = tree().one(name, role)) != nullptr; }))
        return false;
    return AccessibleTree::press(iface);
}

void ShellScene::click(QQuickItem* item) const
{
    const QPoint c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, c);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, c, 30);
    QCoreApplication::processEvents();
}

void ShellScene::type(const QString& text) const
{
    // toLatin1 gives 0 for a character outside Latin-1, so `text` must keep within it.
    for (QChar ch : text)
        QTest::keyClick(window_, ch.toLatin1());
}

} // namespace dravik::test
