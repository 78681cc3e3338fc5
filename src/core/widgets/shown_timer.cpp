/*
 * Runs a QTimer only while ticking is wanted and the item can be seen. Changes in the item, its
 * window, the application and the occlusion watcher all end in update(), which works the answer
 * out afresh through seen() and starts or stops the timer when it differs. watch() moves the event
 * filter and the visibility connection from the old window to the new one, then updates.
 */
#include "core/widgets/shown_timer.h"

#include "core/widgets/window_occlusion.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace dravik {

ShownTimer::ShownTimer(QQuickItem* parent)
    : QQuickItem(parent)
{
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &ShownTimer::triggered);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ShownTimer::update);
    connect(&WindowOcclusion::instance(), &WindowOcclusion::changed, this, &ShownTimer::update);
    // Made under an item already in a window, the scene change came before this class was.
    if (window())
        watch(window());
}

void ShownTimer::setRunning(bool running)
{
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
    update();
}

void ShownTimer::setInterval(int ms)
{
    if (ms == timer_.interval())
        return;
    timer_.setInterval(ms);
    emit intervalChanged();
}

void ShownTimer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
    else if (change == ItemVisibleHasChanged)
        update();
}

bool ShownTimer::eventFilter(QObject* watched, QEvent* event)
{
    // The window's exposure changes arrive as expose events; it is already updated here.
    if (watched == window_ && event->type() == QEvent::Expose)
        QMetaObject::invokeMethod(this, &ShownTimer::update, Qt::QueuedConnection);
    return QQuickItem::eventFilter(watched, event);
}

void ShownTimer::watch(QQuickWindow* window)
{
    // window_ clears itself when its window is destroyed, and the filter and connection go with
    // that window, so only a live one needs undoing.
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(visibilityConnection_);
    }
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
        visibilityConnection_
            = connect(window_, &QWindow::visibilityChanged, this, &ShownTimer::update);
    }
    update();
}

bool ShownTimer::seen() const
{
    if (!window_ || !isVisible() || !window_->isExposed())
        return false;
    // Asked on each check, since a window may get its native handle late. The isExposed() test
    // comes first, and a window already registered costs only a lookup.
    WindowOcclusion::instance().watch(window_);
    if (WindowOcclusion::instance().covered(window_))
        return false;
    const auto visibility = window_->visibility();
    if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
        return false;
    const auto state = QGuiApplication::applicationState();
    return state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended;
}

void ShownTimer::update()
{
    const bool tick = running_ && seen();
    // A call that changes nothing ends here, so a running timer keeps its phase and triggered is
    // not emitted again.
    if (tick == timer_.isActive())
        return;
    if (tick) {
        timer_.start();
        emit triggered();
    } else {
        timer_.stop();
    }
    emit tickingChanged();
}

} // namespace dravik
