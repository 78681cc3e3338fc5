#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace dravik {

// The text of a response body by the charset of its Content-Type: "application/json"
// without a charset is UTF-8; a charset naming UTF-8, ISO-8859-1 or US-ASCII (or an alias)
// is used; anything else, and no Content-Type at all, is ISO-8859-1. Nothing when the
// bytes are not valid in that charset.
std::optional<QString> decodeResponseBody(const QByteArray& body, const QByteArray& contentType);

// The same text as UTF-8 bytes, ready for the JSON reader; UTF-8 bodies are passed through
// without a round trip through UTF-16.
std::optional<QByteArray> responseBodyAsUtf8(const QByteArray& body, const QByteArray& contentType);

} // namespace dravik
