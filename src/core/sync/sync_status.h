#pragma once

#include <QString>

namespace dravik {

// What the account card shows about syncing, in this order.
enum class SyncStatus { idle, syncing, ok, error, offline };

// "SyncStatus.idle" and so on.
QString toString(SyncStatus status);

} // namespace dravik
