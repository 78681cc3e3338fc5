#pragma once

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

namespace dravik {

// Makes the HTTP clients of the sync engine and of each event-stream connection.
using NetworkFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;

// A plain QNetworkAccessManager: TLS peer verification on, as Qt does by default.
NetworkFactory defaultNetworkFactory();

} // namespace dravik
