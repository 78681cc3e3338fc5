/*
 * Tracks which X11 windows are fully covered, from the visibility events the X server sends.
 * watch() registers a window and extends its event mask, nativeEventFilter() records each new
 * state in covered_ and emits changed() when it flips, and covered() reads that record. Without
 * XCB nothing is registered, so no window counts as covered.
 */
#include "core/widgets/window_occlusion.h"

#include <QGuiApplication>

#ifdef DRAVIK_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace dravik {

WindowOcclusion& WindowOcclusion::instance()
{
    // The constructor installs a filter on qApp, so the first call has to come after the
    // application object exists.
    static auto* occlusion = new WindowOcclusion; // lives as long as the application's filters
    return *occlusion;
}

WindowOcclusion::WindowOcclusion()
{
    qApp->installNativeEventFilter(this);
}

void WindowOcclusion::watch(QWindow* window)
{
#ifdef DRAVIK_HAVE_XCB
    // Other platforms (offscreen among them) may answer for X11 without its windows.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->handle())
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const WId id = window->winId();
    if (covered_.contains(id))
        return;
    // The entry marks the window as registered, and the filter ignores events of windows without
    // one. It reads as uncovered until an event says otherwise.
    covered_.insert(id, false);
    // Qt does not ask for visibility changes; add them to the events it already selected.
    xcb_connection_t* connection = x11->connection();
    const auto cookie = xcb_get_window_attributes(connection, xcb_window_t(id));
    auto* reply = xcb_get_window_attributes_reply(connection, cookie, nullptr);
    if (!reply)
        return;
    // Setting the mask replaces this client's whole selection, so Qt's own bits are kept; without
    // them the window would lose its input and expose events.
    const uint32_t mask = reply->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(reply);
    xcb_change_window_attributes(connection, xcb_window_t(id), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

bool WindowOcclusion::covered(const QWindow* window) const
{
    // winId() would create a missing native window, hence the handle test before it.
    return window && window->handle() && covered_.value(window->winId(), false);
}

bool WindowOcclusion::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef DRAVIK_HAVE_XCB
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is dropped before comparing
    // types.
    if ((event->response_type & ~0x80) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
    const auto it = covered_.find(WId(visibility->window));
    if (it == covered_.end())
        return false;
    const bool covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    if (covered != *it) {
        *it = covered;
        emit changed();
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

} // namespace dravik
