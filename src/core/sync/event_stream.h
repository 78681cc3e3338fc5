#pragma once

#include "core/sync/network.h"
#include "core/utils/clock.h"

#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkReply;

namespace dravik {

// The long-lived GET of the server's change events. Every line that begins with "data:"
// is a signal to sync; nothing else of the stream is read. A broken connection is reopened
// after 2, 4, 8, 16 and then 30 seconds (on the installed clock), counted from the last
// successful connection; a 401 stops the stream and is reported once.
class SyncEventStream {
public:
    SyncEventStream(QString server, QString token, std::function<void()> onChange,
        std::function<void()> onUnauthorized, NetworkFactory network = defaultNetworkFactory());
    ~SyncEventStream();
    SyncEventStream(const SyncEventStream&) = delete;
    SyncEventStream& operator=(const SyncEventStream&) = delete;

    void start();
    // Cancels the retry timer and the connection; no action is called afterwards.
    void stop();

    bool isStopped() const { return stopped_; }
    // Consecutive connection attempts since the last successful one.
    int attempts() const { return attempts_; }

    // Delay before the n-th consecutive retry (n >= 1).
    static std::chrono::milliseconds backoff(int attempt);

private:
    void _open();
    void _scheduleRetry();
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void takeText(const QString& text);
    void endLine();
    void closeConnection();
    // Actions run from the event loop, never inside this object's own signal handlers.
    void post(std::function<void()> action, bool unlessStopped);

    QString server_;
    QString token_;
    std::function<void()> onChange_;
    std::function<void()> onUnauthorized_;
    NetworkFactory network_;

    std::unique_ptr<QNetworkAccessManager> http_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<TimerHandle> retry_;
    bool stopped_ = true;
    bool listening_ = false;
    int attempts_ = 0;
    int handlerDepth_ = 0;

    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString line_;
    bool skipLf_ = false;
    // Lets posted actions find out that the stream has been stopped or destroyed.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

} // namespace dravik
