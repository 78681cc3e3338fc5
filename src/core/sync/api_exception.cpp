#include "core/sync/api_exception.h"

#include "core/sync/response_text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace dravik {

namespace {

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
    return ApiException(status, error.toString());
}

} // namespace dravik
