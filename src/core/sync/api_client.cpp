#include "core/sync/api_client.h"

#include "core/sync/api_exception.h"
#include "core/sync/json_writer.h"
#include "core/sync/reply_waiter.h"
#include "core/sync/response_text.h"
#include "core/sync/server_address.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace dravik {

namespace {

// Errors Qt derives from the HTTP status alone: the answer itself arrived complete.
bool isStatusError(QNetworkReply::NetworkError e)
{
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError)
        || e == QNetworkReply::ProtocolInvalidOperationError;
}

struct ReplyDeleter {
    void operator()(QNetworkReply* r) const
    {
        if (r)
            r->deleteLater();
    }
};

QJsonObject parseObject(const QByteArray& body, const QByteArray& contentType, const char* what)
{
    const std::optional<QByteArray> utf8 = responseBodyAsUtf8(body, contentType);
    if (!utf8)
        throw ResponseFormatError(std::string(what) + ": the body is not valid text");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*utf8, &error);
    if (error.error != QJsonParseError::NoError)
        throw ResponseFormatError(std::string(what) + ": the body is not JSON ("
            + error.errorString().toStdString() + ")");
    if (!doc.isObject())
        throw ResponseFormatError(std::string(what) + ": the body is not a JSON object");
    return doc.object();
}

} // namespace

ApiClient::ApiClient(
    QString server, std::optional<QString> token, QNetworkAccessManager& http, Clock& clock)
    : server_(std::move(server))
    , token_(std::move(token))
    , http_(http)
    , clock_(clock)
{
}

QByteArray ApiClient::requestCodeBody(const QString& email)
{
    JsonWriter w;
    w.beginObject().key("email").value(email).endObject();
    return w.take();
}

QByteArray ApiClient::verifyCodeBody(const QString& email, const QString& code)
{
    JsonWriter w;
    w.beginObject()
        .key("email")
        .value(email)
        .key("code")
        .value(code)
        .key("device_name")
        .value(QStringLiteral("desktop"))
        .endObject();
    return w.take();
}

QByteArray ApiClient::syncBody(std::int64_t cursor, const SyncChanges& changes)
{
    JsonWriter w;
    w.reserve(64 + 200 * (changes.tags.size() + changes.expenses.size() + changes.wishlist.size()));
    w.beginObject().key("cursor").value(cursor).key("changes").beginObject();
    w.key("tags").beginArray();
    for (const Tag& r : changes.tags)
        writeRow(w, r);
    w.endArray().key("expenses").beginArray();
    for (const Expense& r : changes.expenses)
        writeRow(w, r);
    w.endArray().key("wishlist").beginArray();
    for (const WishlistItem& r : changes.wishlist)
        writeRow(w, r);
    w.endArray().endObject().endObject();
    return w.take();
}

QCoro::Task<ApiClient::Answer> ApiClient::_post(QString path, QByteArray body)
{
    const QUrl url = endpointUrl(server_, path);
    requireSecureEndpoint(url);

    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    if (token_)
        request.setRawHeader("Authorization", "Bearer " + token_->toUtf8());
    // A redirect is an answer like any other non-200 one; never carry the token elsewhere.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* raw = http_.post(request, body);
    // Named, not a temporary inside co_await: GCC destroys those twice.
    ReplyWaiter waiter(raw, timeLimit, clock_);
    const auto outcome = co_await waiter;
    if (outcome == ReplyWaiter::Outcome::timedOut)
        throw TimeoutError("the sync server did not answer within 20 seconds");
    if (outcome == ReplyWaiter::Outcome::destroyed)
        throw NetworkError("the request was cancelled");
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError
        && (!statusAttr.isValid() || !isStatusError(reply->error())))
        throw NetworkError(reply->errorString().toStdString());
    const int status = statusAttr.toInt();
    Answer answer{reply->readAll(), reply->rawHeader("Content-Type")};
    if (status != 200)
        throw ApiException::_from(status, answer.body, answer.contentType);
    co_return answer;
}

QCoro::Task<> ApiClient::requestCode(QString email)
{
    const QString path = QStringLiteral("/v1/auth/request");
    const QByteArray body = requestCodeBody(email);
    co_await _post(path, body);
}

QCoro::Task<VerifyResult> ApiClient::verifyCode(QString email, QString code)
{
    const QString path = QStringLiteral("/v1/auth/verify");
    const QByteArray body = verifyCodeBody(email, code);
    const Answer answer = co_await _post(path, body);
    const QJsonObject obj = parseObject(answer.body, answer.contentType, "code check answer");
    const QJsonValue token = obj.value(QStringLiteral("token"));
    const QJsonValue accountId = obj.value(QStringLiteral("account_id"));
    const QJsonValue created = obj.value(QStringLiteral("created"));
    if (!token.isString())
        throw ResponseFormatError("code check answer: \"token\" must be a string");
    if (!accountId.isString())
        throw ResponseFormatError("code check answer: \"account_id\" must be a string");
    if (!created.isBool() && !created.isNull() && !created.isUndefined())
        throw ResponseFormatError("code check answer: \"created\" must be a boolean");
    co_return VerifyResult{accountId.toString(), created.toBool(false), token.toString()};
}

QCoro::Task<QJsonObject> ApiClient::sync(std::int64_t cursor, SyncChanges changes)
{
    const QString path = QStringLiteral("/v1/sync");
    const QByteArray body = syncBody(cursor, changes);
    const Answer answer = co_await _post(path, body);
    co_return parseObject(answer.body, answer.contentType, "sync answer");
}

} // namespace dravik
