#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace dravik {

// A sync-server answer whose status is not 200. Status 401 means the sign-in is no longer
// valid; what that leads to is the caller's decision.
class ApiException : public std::runtime_error {
public:
    ApiException(int status, const QString& message);

    int status() const { return status_; }
    const QString& message() const { return message_; }
    // "ApiException(400): invalid code"
    QString toString() const;

    // From a failed answer: the string member "error" of a JSON object body, otherwise
    // "HTTP " and the status.
    static ApiException _from(int status, const QByteArray& body, const QByteArray& contentType);

private:
    int status_;
    QString message_;
};

} // namespace dravik
