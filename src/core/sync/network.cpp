/*
 * Supplies a factory whose every call makes a new, caller-owned QNetworkAccessManager.
 */
#include "core/sync/network.h"

namespace dravik {

NetworkFactory defaultNetworkFactory()
{
    return [] { return std::make_unique<QNetworkAccessManager>(); };
}

} // namespace dravik
