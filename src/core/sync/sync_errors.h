#pragma once

#include <QString>

#include <stdexcept>

namespace dravik {

// No complete answer from the sync server within the time limit.
class TimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connection failed (refused, name not resolved, TLS, reset, cut off); the message is
// the HTTP client's own.
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A server address that is not a usable URL; raised before anything is sent.
class UrlFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A successful answer, or a row in it, that is not of the expected shape.
class ResponseFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An answer larger than the client takes; it was cut off unread.
class ResponseTooLargeError : public ResponseFormatError {
public:
    using ResponseFormatError::ResponseFormatError;
};

} // namespace dravik
