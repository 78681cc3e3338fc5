/*
 * Turns sign-in and sync calls into JSON POST requests and their answers into typed results or
 * exceptions. Each public call builds its body, awaits the shared `_post`, and parses what comes
 * back; `_post` alone talks to the network and returns only answers with status 200. Calls are
 * coroutines that use the client's members after suspending, so the client, and the network
 * manager it borrows, must outlive every call in flight. Failures surface as exceptions from the
 * awaited task: transport, time limit, size, status and format each have their own type.
 */
#include "core/sync/api_client.h"

#include "core/sync/api_exception.h"
#include "core/sync/json_writer.h"
#include "core/sync/reply_waiter.h"
#include "core/sync/response_text.h"
#include "core/sync/server_address.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"

#include <dravik/protocol/wire.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace dravik {

namespace {

// Errors Qt derives from the HTTP status alone: the answer itself arrived complete.
bool isStatusError(QNetworkReply::NetworkError e)
{
    // The last case stands apart because Qt reports HTTP 400 as ProtocolInvalidOperationError,
    // outside both ranges. A 404 or a 503 falls inside them, so the server's own error body still
    // gets read.
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError)
        || e == QNetworkReply::ProtocolInvalidOperationError;
}

// Deletes the reply when the exchange is over, unless its manager took it first.
struct ReplyOwner {
    // A QPointer turns null when the reply is destroyed elsewhere, which keeps the destructor from
    // touching a dead object and lets `_post` detect the loss.
    QPointer<QNetworkReply> reply;
    ~ReplyOwner()
    {
        // Deletion is left to the event loop, since this may run while one of the reply's own
        // signals is still being delivered.
        if (reply)
            reply->deleteLater();
    }
};

constexpr int kMaxTokenLength = 4096;

std::string sizeText(qint64 bytes)
{
    // Only whole mebibytes are shortened: 8388608 gives "8 MiB", while 1572864 (one and a half)
    // stays "1572864 bytes".
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// `what` opens each error message, so the caller's context survives into the exception. An empty
// body fails as invalid JSON, and a top-level array is refused even though it parses.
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

bool isBearerToken(const QString& token)
{
    if (token.isEmpty() || token.size() > kMaxTokenLength)
        return false;
    // The first loop stops at the first character outside the token alphabet, and the second
    // accepts only '=' from there on. "ab==" stops at 2 and passes; "a=b" stops at 1 and fails on
    // the 'b'.
    qsizetype i = 0;
    for (; i < token.size(); ++i) {
        const char16_t c = token[i].unicode();
        const bool alnum
            = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum && c != u'-' && c != u'.' && c != u'_' && c != u'~' && c != u'+' && c != u'/')
            break;
    }
    // RFC 6750's b64token: at least one character before the padding.
    if (i == 0)
        return false;
    for (; i < token.size(); ++i)
        if (token[i] != u'=')
            return false;
    return true;
}

ApiClient::ApiClient(QString server, std::optional<QString> token, QNetworkAccessManager& http,
    Clock& clock, qint64 maxAnswerBytes)
    : server_(std::move(server))
    , token_(std::move(token))
    , http_(http)
    , clock_(clock)
    , maxAnswerBytes_(maxAnswerBytes)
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
    // An estimate to limit regrowth, not a bound: 2 tags and 3 expenses reserve 64 + 200 * 5 =
    // 1064.
    w.reserve(64 + 200 * (changes.tags.size() + changes.expenses.size() + changes.wishlist.size()));
    w.beginObject()
        .key(protocol::kMemberCursor)
        .value(cursor)
        .key(protocol::kMemberChanges)
        .beginObject();
    // All three arrays are written even when empty, so the object under the changes key has the
    // same shape in every request.
    w.key(protocol::kTableTags).beginArray();
    for (const Tag& r : changes.tags)
        writeRow(w, r);
    w.endArray().key(protocol::kTableExpenses).beginArray();
    for (const Expense& r : changes.expenses)
        writeRow(w, r);
    w.endArray().key(protocol::kTableWishlist).beginArray();
    for (const WishlistItem& r : changes.wishlist)
        writeRow(w, r);
    w.endArray().endObject().endObject();
    return w.take();
}

// The parameters are taken by value because `body` is read after the first suspension, when a
// caller's temporary could be gone.
QCoro::Task<ApiClient::Answer> ApiClient::_post(QString path, QByteArray body)
{
    const QUrl url = endpointUrl(server_, path);
    // Awaited before the request is built: if it throws, no token has been put in a header and
    // nothing has been sent.
    co_await requireSecureEndpoint(url);

    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    if (token_) {
        // Whatever the store held, nothing but a token goes into the header line.
        if (!isBearerToken(*token_))
            throw ResponseFormatError("the stored sign-in token is not a bearer token");
        // The check above admits ASCII only, so the Latin-1 conversion loses nothing and no line
        // break can split the header.
        request.setRawHeader("Authorization", "Bearer " + token_->toLatin1());
    }
    // A redirect is an answer like any other non-200 one; never carry the token elsewhere.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    ReplyOwner owner{http_.post(request, body)};
    QNetworkReply* reply = owner.reply.data();
    // Named, not a temporary inside co_await: GCC destroys those twice.
    ReplyWaiter waiter(reply, timeLimit, clock_, maxAnswerBytes_);
    const auto outcome = co_await waiter;
    if (outcome == ReplyWaiter::Outcome::timedOut)
        throw TimeoutError("the sync server did not answer within 20 seconds");
    // Must come before any use of the raw `reply`, which dangles once the manager has deleted the
    // object; only `owner.reply` can tell.
    if (outcome == ReplyWaiter::Outcome::destroyed || !owner.reply)
        throw NetworkError("the request was cancelled");
    // The size is tested again on the finished reply, so the buffer allocated below is bounded by
    // the limit whatever outcome the waiter gave.
    if (outcome == ReplyWaiter::Outcome::tooLarge || reply->bytesAvailable() > maxAnswerBytes_)
        throw ResponseTooLargeError(
            "the sync server's answer is larger than " + sizeText(maxAnswerBytes_));

    // An error counts as a network failure unless a status arrived and the error merely restates
    // it. A 404 goes on to the status check; a connection lost halfway through a 200 answer throws
    // here, so a partial body is not parsed.
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError
        && (!statusAttr.isValid() || !isStatusError(reply->error())))
        throw NetworkError(reply->errorString().toStdString());
    const int status = statusAttr.toInt();
    // Read with room after the text, so that the answer's reader need not copy it.
    const qint64 available = reply->bytesAvailable();
    QByteArray received(qsizetype(available) + kAnswerTextRoom, Qt::Uninitialized);
    const qint64 read = reply->read(received.data(), available);
    // Cuts off the uninitialized tail while keeping its capacity. A failed read returns -1 and
    // leaves an empty body.
    received.truncate(read > 0 ? qsizetype(read) : 0);
    Answer answer{std::move(received), reply->rawHeader("Content-Type")};
    // Other 2xx codes and redirects count as failures too, as does a missing status, which `toInt`
    // turns into 0.
    if (status != 200)
        throw ApiException::_from(status, answer.body, answer.contentType);
    co_return answer;
}

QCoro::Task<> ApiClient::requestCode(QString email)
{
    const QString path = QStringLiteral("/v1/auth/request");
    const QByteArray body = requestCodeBody(email);
    // The answer's body is ignored; returning without an exception means the server said 200.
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
    // A missing member reads as undefined, so this check covers absence as well as a wrong type.
    if (!token.isString())
        throw ResponseFormatError("code check answer: \"token\" must be a string");
    if (!isBearerToken(token.toString()))
        throw ResponseFormatError(
            "code check answer: \"token\" must be 1 to 4096 characters of a bearer token");
    if (!accountId.isString())
        throw ResponseFormatError("code check answer: \"account_id\" must be a string");
    // `created` is optional: absent or null becomes false below, but a string or number is
    // refused.
    if (!created.isBool() && !created.isNull() && !created.isUndefined())
        throw ResponseFormatError("code check answer: \"created\" must be a boolean");
    co_return VerifyResult{accountId.toString(), created.toBool(false), token.toString()};
}

QCoro::Task<SyncAnswer> ApiClient::sync(std::int64_t cursor, SyncChanges changes)
{
    const QString path = QStringLiteral("/v1/sync");
    const QByteArray body = syncBody(cursor, changes);
    const Answer answer = co_await _post(path, body);
    // The text goes straight to the row reader rather than through `parseObject`, so no
    // QJsonDocument is built here for an answer that may be large.
    const std::optional<QByteArray> utf8 = responseBodyAsUtf8(answer.body, answer.contentType);
    if (!utf8)
        throw ResponseFormatError("sync answer: the body is not valid text");
    co_return readSyncAnswer(*utf8);
}

} // namespace dravik
