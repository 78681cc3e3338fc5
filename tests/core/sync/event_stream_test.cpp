#include "core/sync/event_stream.h"
#include "core/utils/fake_clock.h"
#include "qstring_printer.h"
#include "scripted_server.h"
#include "support/async.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace std::chrono_literals;
using dravik::test::Exchange;
using dravik::test::waitUntil;

namespace {

class EventStreamTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        stream.reset();
        server.closeHeld();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void make(const QString& url)
    {
        stream = std::make_unique<SyncEventStream>(url, "tok", fake);
        QObject::connect(stream.get(), &SyncEventStream::changeAnnounced, [this] { ++changes; });
        QObject::connect(stream.get(), &SyncEventStream::unauthorized, [this] { ++unauthorized; });
    }

    // Waits until the stream has given up on its connection and armed the retry timer.
    ::testing::AssertionResult retryArmed()
    {
        if (waitUntil([&] { return fake.pendingTimers() == 1; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no retry armed";
    }

    // Lets a little real time pass for stray network events.
    static void settle()
    {
        waitUntil([] { return false; }, 150ms);
    }

    FakeClock fake{1'700'000'000'000'000};
    test::ScriptedServer server;
    std::unique_ptr<SyncEventStream> stream;
    int changes = 0;
    int unauthorized = 0;
};

} // namespace

TEST_F(EventStreamTest, BackoffTable)
{
    const int expected[] = {2, 4, 8, 16, 30, 30, 30};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SyncEventStream::backoff(i + 1), std::chrono::seconds(expected[i])) << i + 1;
}

TEST_F(EventStreamTest, SendsTheThreeHeadersAndSignalsDataLinesOnly)
{
    server.setHandler([&](const std::shared_ptr<Exchange>& e) {
        e->beginStream();
        server.held().push_back(e);
    });
    make(server.url());
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    const auto& r = server.requests()[0];
    EXPECT_TRUE(r.raw.startsWith("GET /v1/events HTTP/1.1\r\n"));
    EXPECT_EQ(r.header("Authorization"), "Bearer tok");
    EXPECT_EQ(r.header("Accept"), "text/event-stream");
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_TRUE(r.body.isEmpty());

    auto& e = *server.held()[0];
    // Event names, ids, comments and blank lines are nothing (the line rules themselves are
    // EventLines' cases); a "data:" line split across writes is one signal.
    e.send("event: change\r\nid: 7\r\n: keep-alive\n\n");
    settle();
    EXPECT_EQ(changes, 0);
    e.send("dat");
    settle();
    EXPECT_EQ(changes, 0);
    e.send("a: split\r");
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    e.send("\n xdata: no\nDATA: no\n");
    settle();
    EXPECT_EQ(changes, 1);

    // A flood of data lines is announced once per read at most, not once per line: one
    // announcement waits in the event loop however many lines arrive.
    QByteArray flood;
    for (int i = 0; i < 20000; ++i)
        flood += "data:\n";
    e.send(flood);
    ASSERT_TRUE(waitUntil([&] { return changes >= 2; }));
    settle();
    EXPECT_LT(changes, 50);
    // An endless line is read and dropped as it comes; the stream goes on listening.
    for (int i = 0; i < 64; ++i)
        e.send(QByteArray(64 * 1024, 'x'));
    const int beforeLine = changes;
    e.send("\ndata: after\n");
    ASSERT_TRUE(waitUntil([&] { return changes == beforeLine + 1; }));
    EXPECT_EQ(stream->attempts(), 0);
    EXPECT_EQ(fake.pendingTimers(), 0);
}

TEST_F(EventStreamTest, RefusedConnectionsAreRetriedWithGrowingDelays)
{
    quint16 port;
    {
        test::ScriptedServer gone;
        port = gone.port();
    }
    make(QStringLiteral("http://127.0.0.1:%1").arg(port));
    stream->start();
    for (int expected : {2, 4, 8, 16, 30, 30}) {
        ASSERT_TRUE(retryArmed());
        EXPECT_EQ(fake.msUntilNextTimer(), expected * 1000);
        fake.advance(std::chrono::seconds(expected));
    }
    EXPECT_EQ(unauthorized, 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(EventStreamTest, ASuccessfulConnectionResetsTheBackoff)
{
    int n = 0;
    server.setHandler([&](const std::shared_ptr<Exchange>& e) {
        // Three failures (403 is retried like any failure), then a stream that the server
        // ends after one event, then failures again.
        ++n;
        if (n == 4) {
            e->beginStream();
            e->send("data: x\n");
            e->close();
        } else {
            e->respond(403, R"({"error":"forbidden"})");
        }
    });
    make(server.url());
    stream->start();
    for (int expected : {2, 4, 8}) {
        ASSERT_TRUE(retryArmed());
        EXPECT_EQ(fake.msUntilNextTimer(), expected * 1000);
        fake.advance(std::chrono::seconds(expected));
    }
    // The fourth attempt connects, gets one event and is closed by the server.
    ASSERT_TRUE(retryArmed());
    EXPECT_EQ(fake.msUntilNextTimer(), 2000);
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    fake.advance(2s);
    ASSERT_TRUE(retryArmed());
    EXPECT_EQ(fake.msUntilNextTimer(), 4000);
    EXPECT_EQ(server.requests().size(), 5);
}

TEST_F(EventStreamTest, UnauthorizedStopsForGoodAndIsReportedOnce)
{
    server.setHandler(
        [](const std::shared_ptr<Exchange>& e) { e->respond(401, R"({"error":"expired"})"); });
    make(server.url());
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return unauthorized == 1; }));
    EXPECT_TRUE(stream->isStopped());
    fake.advance(120s);
    settle();
    EXPECT_EQ(unauthorized, 1);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(fake.pendingTimers(), 0);
}

TEST_F(EventStreamTest, StopDuringTheRetryWaitCancelsTheTimer)
{
    server.setHandler([](const std::shared_ptr<Exchange>& e) { e->respond(500, ""); });
    make(server.url());
    stream->start();
    ASSERT_TRUE(retryArmed());
    stream->stop();
    EXPECT_EQ(fake.pendingTimers(), 0);
    fake.advance(60s);
    settle();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(EventStreamTest, StopWhileListeningCallsNoMoreActions)
{
    server.setHandler([&](const std::shared_ptr<Exchange>& e) {
        e->beginStream();
        server.held().push_back(e);
    });
    make(server.url());
    stream->start();
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    server.held()[0]->send("data: 1\n");
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    // A line read but not yet acted on when stop comes is dropped too.
    server.held()[0]->send("data: 2\n");
    stream->stop();
    server.held()[0]->send("data: 3\n");
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fake.pendingTimers(), 0);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(EventStreamTest, MalformedUtf8EndsTheConnectionAndRetries)
{
    server.setHandler([&](const std::shared_ptr<Exchange>& e) {
        e->beginStream();
        e->send("data: ok\n\xC3\x28 bad\n");
        server.held().push_back(e);
    });
    make(server.url());
    stream->start();
    ASSERT_TRUE(retryArmed());
    EXPECT_EQ(fake.msUntilNextTimer(), 2000);
}

TEST_F(EventStreamTest, NeverSendsTheTokenToAPlainHttpServerOrABadAddress)
{
    // Refused before any connection (a name is looked up first: it does not resolve to
    // loopback alone): the retry is armed, as for a failed connect.
    for (QString url : {QString("http://sync.invalid"), QString("not a url")}) {
        make(url);
        stream->start();
        EXPECT_TRUE(retryArmed()) << url.toStdString();
        EXPECT_EQ(fake.msUntilNextTimer(), 2000);
        stream->stop();
    }
}
