#pragma once

#include "core/db/records.h"
#include "core/sync/sync_answer.h"

#include <dravik/protocol/limits.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace dravik {

class Clock;

// The result of a successful code check.
struct VerifyResult {
    QString accountId;
    bool created = false;
    QString token;

    bool operator==(const VerifyResult&) const = default;
};

// The local rows pushed by one sync.
struct SyncChanges {
    QList<Tag> tags;
    QList<Expense> expenses;
    QList<WishlistItem> wishlist;
};

// The three request-response exchanges with the sync server. Short-lived: the engine makes
// one per operation. Status 200 is success; any other status is an ApiException. Secrets
// are only sent over HTTPS (or plain HTTP to a loopback address).
class ApiClient {
public:
    static constexpr std::chrono::milliseconds timeLimit{20'000};
    // A guard against a hostile server, far above one page of a pull (about 4 MiB); a body
    // past it is refused unread.
    static constexpr qint64 kMaxAnswerBytes = qint64(64) << 20;
    static_assert(std::size_t(kMaxAnswerBytes) > 8 * protocol::kPullPageBytes);

    // `server` is an absolute address without a trailing slash, possibly with a path prefix.
    // The HTTP client is shared and stays open; `clock` times the 20-second limit.
    ApiClient(QString server, std::optional<QString> token, QNetworkAccessManager& http,
        Clock& clock, qint64 maxAnswerBytes = kMaxAnswerBytes);

    QCoro::Task<> requestCode(QString email);
    QCoro::Task<VerifyResult> verifyCode(QString email, QString code);
    // The answer, read in full; the engine applies it.
    QCoro::Task<SyncAnswer> sync(std::int64_t cursor, SyncChanges changes);

    // Request bodies, exactly as sent.
    static QByteArray requestCodeBody(const QString& email);
    static QByteArray verifyCodeBody(const QString& email, const QString& code);
    static QByteArray syncBody(std::int64_t cursor, const SyncChanges& changes);

private:
    struct Answer {
        QByteArray body;
        QByteArray contentType;
    };
    // Sends one POST and waits for a complete 200 answer.
    QCoro::Task<Answer> _post(QString path, QByteArray body);

    QString server_;
    std::optional<QString> token_;
    QNetworkAccessManager& http_;
    Clock& clock_;
    qint64 maxAnswerBytes_;
};

// Whether `token` may go into an Authorization header: 1 to 4096 characters of the
// bearer-token alphabet (letters, digits, "-._~+/", then "=" padding only at the end).
bool isBearerToken(const QString& token);

} // namespace dravik
