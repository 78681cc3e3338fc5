#include "core/sync/api_exception.h"

#include "core/sync/response_text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace dravik {

namespace {

// Past this many characters a server's error text is cut and ends in an ellipsis: it is
// shown under the sign-in controls and in the account card, and a hostile server could
// otherwise fill the window (or memory) with it.
constexpr qsizetype kMaxMessageChars = 200;

QString capped(const QString& text)
{
    if (text.size() <= kMaxMessageChars)
        return text;
    qsizetype keep = kMaxMessageChars - 1;
    // Never half a surrogate pair.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

std::string textForm(int status, const QString& message)
{
    return QStringLiteral("ApiException(%1): %2").arg(status).arg(message).toStdString();
}

} // namespace

ApiException::ApiException(int status, const QString& message)
    : std::runtime_error(textForm(status, message))
    , status_(status)
    , message_(message)
{
}

QString ApiException::toString() const
{
    return QString::fromStdString(what());
}

ApiException ApiException::_from(int status, const QByteArray& body, const QByteArray& contentType)
{
    const QString fallback = QStringLiteral("HTTP %1").arg(status);
    const std::optional<QString> text = decodeResponseBody(body, contentType);
    if (!text)
        return ApiException(status, fallback);
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return ApiException(status, fallback);
    const QJsonValue error = doc.object().value(QStringLiteral("error"));
    if (!error.isString())
        return ApiException(status, fallback);
    return ApiException(status, capped(error.toString()));
}

} // namespace dravik
