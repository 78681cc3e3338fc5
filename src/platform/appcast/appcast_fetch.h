#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <stdexcept>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace dravik {

class Clock;

// Why a feed could not be read.
class AppcastFetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much a feed may cost.
struct AppcastLimits {
    std::chrono::milliseconds timeout{20000};
    qint64 maxBytes = 1024 * 1024;
};

// The body of the feed at `url`: HTTPS (plain HTTP to this machine only), a 200 answer, at
// most `limits.maxBytes`, all within `limits.timeout` on `clock`. Redirects are followed only
// to addresses that are allowed themselves, so never from HTTPS to plain HTTP. Throws
// AppcastFetchError otherwise. `http` and `clock` must outlive the call; a reply destroyed
// with its manager ends the call with an error.
QCoro::Task<QByteArray> fetchAppcast(
    QNetworkAccessManager& http, QUrl url, Clock& clock, AppcastLimits limits = {});

} // namespace dravik
