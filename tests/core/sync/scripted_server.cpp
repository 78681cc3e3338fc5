/*
 * Accepts loopback connections, cuts their bytes into whole HTTP requests and records each one
 * before it is answered. The answer comes from the first entry left in the script, else from the
 * standing handler, else it is a 404. It goes out through an Exchange, which lives on after the
 * callback for as long as someone keeps its shared_ptr, as the held list does. All of this is
 * driven by socket signals, so requests arrive only while the thread's event loop runs.
 */
#include "scripted_server.h"

#include <QHostAddress>

namespace dravik::test {

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    return headerIndex(name) >= 0;
}

int RecordedRequest::headerIndex(const QByteArray& name) const
{
    for (int i = 0; i < headers.size(); ++i)
        if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}

Exchange::Exchange(QTcpSocket* socket, RecordedRequest request)
    : socket_(socket)
    , request_(std::move(request))
{
}

void Exchange::respond(int status, const QByteArray& body, const QByteArray& contentType)
{
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    // The length counts bytes, and an empty body still announces 0, so the client knows where the
    // answer ends without waiting for the close.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    writeRaw(head + body);
    close();
}

void Exchange::writeRaw(const QByteArray& bytes)
{
    // The QPointer turns null once the disconnected socket has been deleted, so an answer given
    // after the client has gone is dropped.
    if (socket_) {
        socket_->write(bytes);
        socket_->flush();
    }
}

void Exchange::beginStream(int status, const QByteArray& contentType)
{
    writeRaw("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Type: " + contentType
        + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
}

void Exchange::send(const QByteArray& bytes)
{
    writeRaw(bytes);
}

void Exchange::close()
{
    if (socket_) {
        // Bytes still waiting to be written go out before the connection ends. Clearing the
        // pointer afterwards turns later writes and a second close into no-ops.
        socket_->disconnectFromHost();
        socket_ = nullptr;
    }
}

ScriptedServer::ScriptedServer()
{
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { onConnection(); });
    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide; url()
    // reports the one chosen.
    if (!server_.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted server: cannot listen");
}

ScriptedServer::~ScriptedServer()
{
    closeHeld();
    server_.close();
}

QString ScriptedServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void ScriptedServer::enqueue(int status, const QByteArray& body, const QByteArray& contentType)
{
    // Captures by value, because the answer is sent long after the caller's body and content type
    // may be gone.
    enqueue([=](const std::shared_ptr<Exchange>& e) { e->respond(status, body, contentType); });
}

void ScriptedServer::enqueueHold()
{
    enqueue([this](const std::shared_ptr<Exchange>& e) { held_.push_back(e); });
}

void ScriptedServer::closeHeld()
{
    for (auto& e : held_)
        e->close();
    held_.clear();
}

void ScriptedServer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained each time.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(&server_);
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { onData(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ScriptedServer::onData(QTcpSocket* socket)
{
    // The bytes of the request not yet complete are kept on the socket.
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    // A read may bring part of a request or several at once. Whole ones are taken off the front;
    // an incomplete one stays untouched and is parsed from its start again when more bytes come.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        RecordedRequest r;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        r.method = requestLine.value(0);
        r.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            r.headers.push_back({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // Without the header this is 0, and the request ends at its blank line.
        length = r.header("Content-Length").toLongLong();
        // With the head ending at 40 and a length of 10, 54 bytes are needed: 40, the 4 of the
        // blank line, and the body.
        if (buffer.size() < headEnd + 4 + length)
            break;
        r.body = buffer.mid(headEnd + 4, length);
        r.raw = buffer.left(headEnd + 4 + length);
        buffer.remove(0, headEnd + 4 + length);
        requests_.push_back(r);
        auto exchange = std::make_shared<Exchange>(socket, r);
        if (!script_.isEmpty()) {
            // Taken off before it runs, so an entry may itself enqueue further answers.
            Handler next = script_.takeFirst();
            next(exchange);
        } else if (handler_) {
            handler_(exchange);
        } else {
            exchange->respond(404, "{\"error\":\"no answer scripted\"}");
        }
    }
    socket->setProperty("pending", buffer);
}

} // namespace dravik::test
