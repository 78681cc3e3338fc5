#include "core/widgets/keyboard_focus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace dravik {

namespace {

// Enough to step back over a sheet and a popup in it to what opened them.
constexpr qsizetype kVisits = 32;

const char* const kWatched = "_dravikFocusWatched";

bool isEnter(const QKeyEvent* key)
{
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// Items no focus should rest on: the window's root and the layer popups live in.
bool isFrame(const QQuickItem* item)
{
    return !item || !item->window() || item == item->window()->contentItem()
        || item->inherits("QQuickOverlay");
}

// Scrolls every view around `item` so that the item shows, with a little room: Tab walks
// past the bottom of a long page otherwise.
void reveal(QQuickItem* item)
{
    constexpr double room = 16;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto* content = view->property("contentItem").value<QQuickItem*>();
        if (!content || !content->isAncestorOf(item))
            continue;
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double height = view->height();
        const double originY = view->property("originY").toDouble();
        const double last
            = originY + std::max(0.0, view->property("contentHeight").toDouble() - height);
        const double shown = view->property("contentY").toDouble();
        double y = shown;
        if (r.top() - room < y)
            y = r.top() - room;
        else if (r.bottom() + room > y + height)
            y = r.bottom() + room - height;
        y = std::clamp(y, originY, std::max(originY, last));
        if (y != shown)
            view->setProperty("contentY", y);
    }
}

bool canHold(const QQuickItem* item)
{
    return item && !isFrame(item) && item->isVisible() && item->isEnabled();
}

} // namespace

KeyboardFocus* KeyboardFocus::instance()
{
    static auto* const focus = [] {
        auto* f = new KeyboardFocus;
        // Lives as long as the application; no engine owns it.
        QJSEngine::setObjectOwnership(f, QJSEngine::CppOwnership);
        return f;
    }();
    return focus;
}

KeyboardFocus* KeyboardFocus::create(QQmlEngine*, QJSEngine*)
{
    install();
    return instance();
}

void KeyboardFocus::install()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(instance());
}

QQuickItem* KeyboardFocus::item() const
{
    return shown_;
}

void KeyboardFocus::give(QQuickItem* item, bool keyboard)
{
    if (item)
        item->forceActiveFocus(keyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* item = qobject_cast<QQuickItem*>(watched))
            focusedIn(item, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (pressesAsSpace(watched, event))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyboardFocus::pressesAsSpace(QObject* watched, QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key))
        return false;
    auto* item = qobject_cast<QQuickItem*>(watched);
    if (!item || !item->inherits("QQuickAbstractButton") || !item->isEnabled() || !item->window()
        || item->window()->activeFocusItem() != item)
        return false;
    // A choice is not a push button: Enter there belongs to the form (it saves a sheet).
    if (item->property("checkable").toBool())
        return false;
    QKeyEvent space(
        event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(item, &space);
    return true;
}

void KeyboardFocus::focusedIn(QQuickItem* item, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        keyboard_ = true;
        break;
    // The window coming back, or a popup handing the focus on: as it was.
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::NoFocusReason:
        break;
    default:
        keyboard_ = false;
        break;
    }
    focused_ = item;
    if (keyboard_)
        reveal(item);
    if (QQuickWindow* window = item->window()) {
        watch(window);
        if (!isFrame(item)) {
            Visit visit{window, item, {}, keyboard_};
            for (QQuickItem* c = item->parentItem(); c && !isFrame(c); c = c->parentItem())
                visit.containers.append(c);
            // A gone item stays listed: its containers are where the focus goes back to.
            visits_.removeIf([item](const Visit& v) { return v.item == item; });
            visits_.append(std::move(visit));
            if (visits_.size() > kVisits)
                visits_.removeFirst();
        }
    }
    update();
}

void KeyboardFocus::watch(QQuickWindow* window)
{
    if (window->property(kWatched).toBool())
        return;
    window->setProperty(kWatched, true);
    connect(window, &QQuickWindow::activeFocusItemChanged, this,
        [this, w = QPointer<QQuickWindow>(window)] {
            if (w)
                activeFocusMoved(w);
        });
}

void KeyboardFocus::activeFocusMoved(QQuickWindow* window)
{
    update();
    // Only a focus that fell to the root or the popups' layer is lost: the program may well
    // focus an item that is still fading in.
    if (!isFrame(window->activeFocusItem()))
        return;
    // After the popup has finished closing (its items hidden, its opener's list redrawn).
    QTimer::singleShot(0, window, [this, w = QPointer<QQuickWindow>(window)] {
        if (w)
            giveBack(w);
    });
}

void KeyboardFocus::giveBack(QQuickWindow* window)
{
    if (!window->isVisible() || !isFrame(window->activeFocusItem()))
        return;
    for (qsizetype i = visits_.size() - 1; i >= 0; --i) {
        const Visit& v = visits_[i];
        if (v.window != window)
            continue;
        if (canHold(v.item)) {
            give(v.item, v.keyboard);
            return;
        }
        for (const QPointer<QQuickItem>& c : v.containers) {
            if (canHold(c)) {
                give(c, false);
                return;
            }
        }
    }
}

void KeyboardFocus::update()
{
    QQuickItem* shown = nullptr;
    if (keyboard_ && focused_ && focused_->window()
        && focused_->window()->activeFocusItem() == focused_)
        shown = focused_;
    if (shown == shown_)
        return;
    shown_ = shown;
    emit itemChanged();
}

} // namespace dravik
