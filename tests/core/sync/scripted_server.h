#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

namespace dravik::test {

// One HTTP/1.1 request as it came off the wire.
struct RecordedRequest {
    QByteArray raw; // request line, headers and body, byte for byte
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    // The value of the first header with this name (case-insensitive), or a null array.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // Position of a header among the headers, or -1.
    int headerIndex(const QByteArray& name) const;
};

// A request waiting for its answer. The test answers at once from the handler, or keeps the
// exchange and answers later (slow answers, held syncs, event streams).
class Exchange {
public:
    Exchange(QTcpSocket* socket, RecordedRequest request);

    const RecordedRequest& request() const { return request_; }
    bool open() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

    // A complete answer with Content-Length; the connection is closed after it.
    void respond(
        int status, const QByteArray& body, const QByteArray& contentType = "application/json");
    // Bytes written as they are (malformed or cut-off answers).
    void writeRaw(const QByteArray& bytes);
    // Status line and headers of a body that ends when the connection closes.
    void beginStream(int status = 200, const QByteArray& contentType = "text/event-stream");
    void send(const QByteArray& bytes);
    void close();

private:
    QPointer<QTcpSocket> socket_;
    RecordedRequest request_;
};

// A small HTTP/1.1 server on 127.0.0.1 of the tests' own: it records every request and
// hands it to the handler, which answers through the Exchange.
class ScriptedServer {
public:
    using Handler = std::function<void(const std::shared_ptr<Exchange>&)>;

    ScriptedServer();
    ~ScriptedServer();

    // "http://127.0.0.1:<port>"
    QString url() const;
    quint16 port() const { return server_.serverPort(); }

    void setHandler(Handler h) { handler_ = std::move(h); }
    // Answers the next requests in order with these; requests beyond them go to the handler.
    void enqueue(Handler answer) { script_.push_back(std::move(answer)); }
    void enqueue(
        int status, const QByteArray& body, const QByteArray& contentType = "application/json");
    // The next request is kept unanswered in held().
    void enqueueHold();

    const QList<RecordedRequest>& requests() const { return requests_; }
    QList<std::shared_ptr<Exchange>>& held() { return held_; }
    // Drops held exchanges, closing their connections.
    void closeHeld();

private:
    void onConnection();
    void onData(QTcpSocket* socket);

    QTcpServer server_;
    Handler handler_;
    QList<Handler> script_;
    QList<RecordedRequest> requests_;
    QList<std::shared_ptr<Exchange>> held_;
};

QByteArray reasonPhrase(int status);

} // namespace dravik::test
