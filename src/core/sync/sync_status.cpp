/*
 * Gives each sync status its fixed text through a switch that has no default; a value outside the
 * enumerators falls through to a null string.
 */
#include "core/sync/sync_status.h"

namespace dravik {

QString toString(SyncStatus status)
{
    switch (status) {
    case SyncStatus::idle:
        return QStringLiteral("SyncStatus.idle");
    case SyncStatus::syncing:
        return QStringLiteral("SyncStatus.syncing");
    case SyncStatus::ok:
        return QStringLiteral("SyncStatus.ok");
    case SyncStatus::error:
        return QStringLiteral("SyncStatus.error");
    case SyncStatus::offline:
        return QStringLiteral("SyncStatus.offline");
    }
    return {};
}

} // namespace dravik
