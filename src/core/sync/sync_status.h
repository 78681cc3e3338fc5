#pragma once

#include <QString>

#include <exception>

namespace dravik {

// What the account card shows about syncing, in this order.
enum class SyncStatus { idle, syncing, ok, error, offline };

// "SyncStatus.idle" and so on.
QString toString(SyncStatus status);

// Why a sync failed, as far as the person is told.
struct SyncFailure {
    enum class Kind { unreachable, timeout, server, answer, other };
    Kind kind = Kind::other;
    // The HTTP status of a server's refusal; 0 otherwise.
    int status = 0;
    // The error's own text (the server's message, the HTTP client's), for a detail line.
    QString detail;

    bool operator==(const SyncFailure&) const = default;
};

// The failure that `error` stands for (an ApiException, a time-out, a network or answer
// error, anything else).
SyncFailure syncFailureOf(std::exception_ptr error);

} // namespace dravik
