/*
 * Turns a sync state into its fixed text, and a captured exception into a plain SyncFailure that
 * can be kept and compared once the exception is gone.
 */
#include "core/sync/sync_status.h"

#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"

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
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

SyncFailure syncFailureOf(std::exception_ptr error)
{
    using Kind = SyncFailure::Kind;
    try {
        // Rethrowing recovers the concrete type; `error` must not be null. Handlers are tried in
        // order, so std::exception has to stay after the specific types.
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return {Kind::server, e.status(), e.message()};
    } catch (const TimeoutError& e) {
        return {Kind::timeout, 0, QString::fromUtf8(e.what())};
    } catch (const NetworkError& e) {
        return {Kind::unreachable, 0, QString::fromUtf8(e.what())};
    } catch (const UrlFormatError& e) {
        // Same kind as a NetworkError, so only the detail tells them apart.
        return {Kind::unreachable, 0, QString::fromUtf8(e.what())};
    } catch (const ResponseFormatError& e) {
        return {Kind::answer, 0, QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        return {Kind::other, 0, QString::fromUtf8(e.what())};
    } catch (...) {
        return {Kind::other, 0, QString()};
    }
}

} // namespace dravik
