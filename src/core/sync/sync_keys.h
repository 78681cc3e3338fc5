#pragma once

#include <QString>

namespace dravik::sync_keys {

// Credential-store entry of the bearer token (and, in old stores, a key-value key).
inline const QString token = QStringLiteral("sync.token");
inline const QString serverUrl = QStringLiteral("sync.server_url");
inline const QString email = QStringLiteral("sync.email");
inline const QString cursor = QStringLiteral("sync.cursor");
inline const QString serverOverride = QStringLiteral("sync.server_override");
// Wall-clock milliseconds of the end of the last sync that went through, as decimal digits.
inline const QString lastSyncedMs = QStringLiteral("sync.last_synced_ms");
// Set by sign-out, cleared by the next sign-in: while it is there, a token that the
// credential store failed to forget counts as signed out.
inline const QString signedOut = QStringLiteral("sync.signed_out");

} // namespace dravik::sync_keys
