#pragma once

#include "core/sync/event_lines.h"
#include "core/sync/network.h"
#include "core/utils/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <chrono>
#include <memory>

class QNetworkReply;

namespace dravik {

// The long-lived GET of the server's change events. Every line that begins with "data:"
// is a signal to sync (`changeAnnounced`); nothing else of the stream is read. A broken
// connection is reopened after 2, 4, 8, 16 and then 30 seconds (on the given clock), counted
// from the last successful connection; a 401 stops the stream and is reported once
// (`unauthorized`). Both signals are emitted from the event loop, never from inside the
// stream's own network handlers, and no change is announced once the stream is stopped.
// A burst of data lines is announced once: the sync it causes fetches every change anyway.
class SyncEventStream : public QObject {
    Q_OBJECT

public:
    // `clock` times the retries and must outlive the stream.
    SyncEventStream(QString server, QString token, Clock& clock,
        NetworkFactory network = defaultNetworkFactory(), QObject* parent = nullptr);
    ~SyncEventStream() override;

    void start();
    // Cancels the retry timer and the connection; no change is announced afterwards.
    void stop();

    bool isStopped() const { return stopped_; }
    // Consecutive connection attempts since the last successful one.
    int attempts() const { return attempts_; }

    // Delay before the n-th consecutive retry (n >= 1).
    static std::chrono::milliseconds backoff(int attempt);
    // How much of the body Qt buffers before we read it.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

signals:
    // A "data:" line arrived: something changed on the server.
    void changeAnnounced();
    // The server refused the token; the stream has stopped itself.
    void unauthorized();

private:
    void _open();
    void _connect(const QUrl& url);
    void _scheduleRetry();
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void announce(int dataLines);
    void closeConnection();

    QString server_;
    QString token_;
    Clock& clock_;
    NetworkFactory network_;

    std::unique_ptr<QNetworkAccessManager> http_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<TimerHandle> retry_;
    bool stopped_ = true;
    bool listening_ = false;
    int attempts_ = 0;
    int handlerDepth_ = 0;
    // Numbers the host lookups, so that the answer to a stale one is ignored.
    int lookups_ = 0;

    QStringDecoder decoder_{QStringDecoder::Utf8};
    EventLineScanner lines_;
    // One announcement waits in the event loop at most, however many lines arrive.
    bool announceQueued_ = false;
};

} // namespace dravik
