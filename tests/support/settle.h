#pragma once

#include "core/db/database.h"
#include "support/async.h"

#include <QCoreApplication>

namespace dravik::test {

// Lets work already under way land: posted events, the store's queue (one round trip to its
// worker runs after everything queued before it), what that posted back, and deletions left
// for later. For checks that something did not happen; what should happen is waited for by
// its state.
inline void settle(AppDatabase& db)
{
    QCoreApplication::processEvents();
    (void)await(db.getValue(QStringLiteral("app.locale")));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace dravik::test
