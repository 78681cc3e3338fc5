#include "core/state/queued_refresh.h"

#include <QMetaObject>

namespace dravik {

QueuedRefresh::QueuedRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent)
    , refresh_(std::move(refresh))
{
}

QueuedRefresh::~QueuedRefresh() = default;

void QueuedRefresh::schedule()
{
    if (queued_)
        return;
    queued_ = true;
    // `this` as the context: a call still queued when the owner goes is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!queued_)
                return;
            queued_ = false;
            refresh_();
        },
        Qt::QueuedConnection);
}

} // namespace dravik
