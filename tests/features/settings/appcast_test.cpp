/*
 * Checks the appcast reader on literal feeds, and the updater over HTTP against a scripted server.
 * The reader tests are tables of input and expected result, with no network. The updater tests
 * queue the server's answers, build an updater through the fixture, run a check to its end and
 * compare the recorded events. One recorder serves as both listener and window, so a single list
 * shows what was told, what was displayed and in which order. Answers have to be queued before the
 * check that uses them, as they are given out in turn.
 */
#include "platform/appcast/appcast.h"
#include "platform/appcast/appcast_fetch.h"
#include "platform/appcast/appcast_updater.h"

#include "core/sync/scripted_server.h"
#include "core/utils/clock.h"
#include "support/async.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::ScriptedServer;

// A feed in the common appcast form: items newest first, versions on the enclosures.
QByteArray feed(const QList<std::pair<QString, QString>>& items)
{
    // Items keep the order they are passed in, and an empty list gives a well-formed channel
    // without items. Versions are inserted without XML escaping, so pass plain version text only.
    QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Dravik Finance</title>
    <link>https://dravik.finance</link>
)";
    for (const auto& [shortVersion, build] : items) {
        xml += "    <item>\n      <title>Version " + shortVersion.toUtf8() + "</title>\n"
            + "      <link>https://dravik.finance/releases/" + shortVersion.toUtf8() + "</link>\n"
            + "      <enclosure url=\"https://dravik.finance/Dravik-" + shortVersion.toUtf8()
            + ".dmg\" sparkle:version=\"" + build.toUtf8() + "\" sparkle:shortVersionString=\""
            + shortVersion.toUtf8() + "\" length=\"1\" type=\"application/octet-stream\"/>\n"
            + "    </item>\n";
    }
    xml += "  </channel>\n</rss>\n";
    return xml;
}

// Covers which item wins and where its version is read from. Position does not decide: of 0.9.0,
// 0.10.0 and 0.2.0 the middle one wins, since 10 is greater than 9. The sparkle names are
// recognised by namespace address, not by prefix, as the case with the prefix "s" shows.
TEST(AppcastReader, TheNewestItemCounts)
{
    struct Case {
        const char* what;
        QByteArray xml;
        std::optional<QString> version;
    };
    // In the malformed case the item is complete before the bad closing tag, so a reader that
    // stopped at the first good item would answer 0.2.0. Expecting nothing requires the whole
    // document to be well formed.
    const Case cases[] = {
        {"one item", feed({{"0.2.0", "20"}}), QString("0.2.0")},
        {"newest wherever it stands", feed({{"0.9.0", "9"}, {"0.10.0", "10"}, {"0.2.0", "2"}}),
            QString("0.10.0")},
        {"build version without a short one",
            R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
               <item><enclosure url="https://x/a" sparkle:version="1.4"/></item></channel></rss>)",
            QString("1.4")},
        {"versions as elements of the item",
            R"(<rss xmlns:s="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
               <item><s:version>7</s:version><s:shortVersionString>0.3.1</s:shortVersionString>
               <enclosure url="https://x/a"/></item></channel></rss>)",
            QString("0.3.1")},
        {"an unreadable short version falls back to the build version",
            R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
               <item><enclosure sparkle:shortVersionString="soon" sparkle:version="2.0"/></item>
               </channel></rss>)",
            QString("2.0")},
        {"attributes of another namespace do not count",
            R"(<rss xmlns:other="urn:other"><channel>
               <item><enclosure other:version="9.0"/></item></channel></rss>)",
            std::nullopt},
        {"items without a version are skipped",
            R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
               <item><title>notes</title></item>
               <item><enclosure sparkle:version="0.5"/></item></channel></rss>)",
            QString("0.5")},
        {"no items", feed({}), std::nullopt},
        {"malformed XML", feed({{"0.2.0", "20"}}).replace("</channel>", "</chanel>"), std::nullopt},
        {"cut off", feed({{"0.2.0", "20"}}).left(300), std::nullopt},
        {"not RSS", "<html><body>Not found</body></html>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<UpdateItem> item = appcast::newestItem(c.xml);
        // Reducing the item to its version lets "no item" and a wrong version fail in the same
        // comparison, with the case's name in the message.
        EXPECT_EQ(item ? std::optional<QString>(item->version) : std::nullopt, c.version) << c.what;
    }
    const auto item = appcast::newestItem(feed({{"0.2.0", "20"}}));
    ASSERT_TRUE(item);
    // The channel has a link as well, and the enclosure an address; the item's own link is the one
    // expected.
    EXPECT_EQ(item->link, QUrl("https://dravik.finance/releases/0.2.0"));
}

// Parts are compared as numbers, so 0.10.0 beats 0.9.0 although "1" sorts before "9" as text.
// "0.1" is not older than "0.1.0". If either side cannot be read, as with "soon", an empty string
// or a "-beta" suffix, the answer is false and no update is offered.
TEST(AppcastReader, VersionsCompareAsNumbers)
{
    struct Case {
        const char* offered;
        const char* installed;
        bool newer;
    };
    const Case cases[] = {
        {"0.10.0", "0.9.0", true},
        {"0.2.0", "0.1.0", true},
        {"1.0", "0.9.9", true},
        {"0.1.1", "0.1.0", true},
        {"0.1.0", "0.1.0", false},
        {"0.1", "0.1.0", false},
        {"0.9.0", "0.10.0", false},
        {"soon", "0.1.0", false},
        {"0.2.0", "", false},
        {"0.2.0-beta", "0.1.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appcast::isNewer(c.offered, c.installed), c.newer)
            << c.offered << " vs " << c.installed;
}

TEST(AppcastReader, OnlySecureFeedAddresses)
{
    for (const char* ok : {"https://sync.dravik.finance/appcast.xml", "http://127.0.0.1:8080/a",
             "http://localhost/appcast.xml", "http://[::1]:9/a"})
        EXPECT_TRUE(appcast::isAllowedFeedUrl(QUrl(ok))) << ok;
    for (const char* refused : {"http://sync.dravik.finance/appcast.xml", "http://10.0.0.1/a",
             "file:///etc/passwd", "ftp://x/a", "https:///a", ""})
        EXPECT_FALSE(appcast::isAllowedFeedUrl(QUrl(refused))) << refused;
}

// Records what the framework tells its listeners and shows in its window.
struct Recorder final : UpdateListener, UpdatePrompt {
    // Entries are appended in call order, and those from the window start with "window", so
    // comparing the list also proves that no window appeared.
    QStringList events;
    void updateFound(const UpdateItem& item) override { events << "found " + item.version; }
    void updateNotFound() override { events << "none"; }
    // The message is dropped; tests can see that a check failed, not why.
    void checkFailed(const QString&) override { events << "failed"; }
    void showUpdate(const UpdateItem& item, const QString& installed) override
    {
        events << "window " + item.version + " over " + installed;
    }
    void showUpToDate(const QString& installed) override { events << "window latest " + installed; }
};

class AppcastUpdaterTest : public ::testing::Test {
protected:
    std::unique_ptr<AppcastUpdater> updater(
        const QString& installed = "0.1.0", AppcastLimits limits = {})
    {
        // The recorder is the window too; the updater only borrows it.
        auto prompt = std::shared_ptr<UpdatePrompt>(&recorder, [](UpdatePrompt*) {});
        // Checks the updater starts by itself are handed to this callback and kept in started, for
        // the test to await. The callback captures the fixture, so the updater must not outlive
        // it.
        auto u = std::make_unique<AppcastUpdater>(
            clock, installed, prompt, [this](QCoro::Task<> t) { started.push_back(std::move(t)); },
            limits);
        u->addListener(&recorder);
        // The scripted server speaks plain HTTP, which the feed address rule permits only for the
        // local machine.
        u->setFeedUrl(QUrl(server.url() + "/appcast.xml"));
        return u;
    }
    // Runs a check to its end; false when it failed.
    static bool finishes(QCoro::Task<> check)
    {
        // Only the fetch error counts as a failed check. Any other exception passes through and
        // fails the test.
        try {
            await(std::move(check));
            return true;
        } catch (const AppcastFetchError&) {
            return false;
        }
    }

    SystemClock clock;
    ScriptedServer server;
    Recorder recorder;
    // Declared last and so destroyed first: tasks left here go while the recorder, server and
    // clock still exist.
    std::vector<QCoro::Task<>> started;
};

// The installed version is fixed when the updater is built, so each case gets its own. An empty
// installed version yields "none", because nothing compares as newer than a version that cannot be
// read.
TEST_F(AppcastUpdaterTest, ANewerItemIsAnUpdateAndTheSameOrAnOlderOneIsNot)
{
    struct Case {
        const char* installed;
        QByteArray body;
        const char* event;
    };
    const Case cases[] = {
        {"0.1.0", feed({{"0.2.0", "20"}, {"0.1.0", "10"}}), "found 0.2.0"},
        {"0.9.0", feed({{"0.10.0", "100"}}), "found 0.10.0"},
        {"0.2.0", feed({{"0.2.0", "20"}}), "none"},
        {"0.3.0", feed({{"0.2.0", "20"}}), "none"},
        {"", feed({{"0.2.0", "20"}}), "none"},
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        server.enqueue(200, c.body, "application/rss+xml");
        auto u = updater(c.installed);
        EXPECT_TRUE(finishes(u->checkInBackground())) << c.installed;
        EXPECT_EQ(recorder.events, QStringList{c.event}) << c.installed;
    }
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().back().method, "GET");
    EXPECT_EQ(server.requests().back().target, "/appcast.xml");
}

// Uses the interactive check, the one that opens a window on success, so the bare pair "failed",
// "none" shows that failure opens none even there. Listeners hear both events, in this order.
TEST_F(AppcastUpdaterTest, AFeedThatCannotBeReadIsNoUpdateAndShowsNothing)
{
    struct Case {
        const char* what;
        std::function<void()> serve;
    };
    // One byte above the limit of 1024 * 1024 passed below, so the body is too large even before
    // the feed in front of it is counted.
    const QByteArray huge(1024 * 1024 + 1, 'x');
    const Case cases[] = {
        {"malformed XML", [&] { server.enqueue(200, "<rss><channel><item>", "text/xml"); }},
        {"oversized body",
            [&] {
                // The feed at the start is complete and offers 0.2.0; taking the first part of an
                // oversized body would wrongly report an update.
                server.enqueue(200, feed({{"0.2.0", "2"}}) + huge, "text/xml");
            }},
        {"oversized, declared and never sent",
            [&] {
                // Announces 50000000 bytes but sends only five, so the check has to end by the
                // declared size or by the time limit, not by reading the body.
                server.enqueue([](const std::shared_ptr<test::Exchange>& e) {
                    e->writeRaw("HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\n<rss>");
                });
            }},
        {"an answer that never comes", [&] { server.enqueueHold(); }},
        {"a server error",
            [&] {
                // The body is a valid feed with a newer version, so only the status code can make
                // this case fail.
                server.enqueue(500, feed({{"0.2.0", "2"}}), "text/xml");
            }},
        {"a redirect to plain HTTP elsewhere",
            [&] {
                // The first address is allowed but the target is not: plain HTTP on another host.
                // The address rule therefore has to hold for redirects too.
                server.enqueue([](const std::shared_ptr<test::Exchange>& e) {
                    e->writeRaw("HTTP/1.1 302 Found\r\nLocation: http://example.com/appcast.xml\r\n"
                                "Content-Length: 0\r\nConnection: close\r\n\r\n");
                    e->close();
                });
            }},
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        c.serve();
        // The short time limit is what ends the answer that never comes; the second value is the
        // body limit in bytes.
        auto u = updater("0.1.0", {std::chrono::milliseconds(1500), 1024 * 1024});
        EXPECT_FALSE(finishes(u->checkInteractively())) << c.what;
        EXPECT_EQ(recorder.events, (QStringList{"failed", "none"})) << c.what;
        // Ends exchanges still held open, so that the next case does not start with one left from
        // this case.
        server.closeHeld();
    }
}

TEST_F(AppcastUpdaterTest, ARedirectWithinThisMachineIsFollowed)
{
    // The counterpart of the refused redirect above: the target is plain HTTP as well, but on the
    // server's own address.
    server.enqueue([this](const std::shared_ptr<test::Exchange>& e) {
        e->writeRaw("HTTP/1.1 301 Moved Permanently\r\nLocation: " + server.url().toUtf8()
            + "/feeds/appcast.xml\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        e->close();
    });
    // Second in the queue, so it answers the request that follows the redirect; the target checked
    // at the end proves that this request was made.
    server.enqueue(200, feed({{"0.2.0", "20"}}), "application/rss+xml");
    auto u = updater();
    EXPECT_TRUE(finishes(u->checkInBackground()));
    EXPECT_EQ(recorder.events, QStringList{"found 0.2.0"});
    EXPECT_EQ(server.requests().back().target, "/feeds/appcast.xml");
}

// One updater runs both checks. The first feed is newer than the installed 0.1.0, the second equal
// to it. In both cases the listener is told before the window shows.
TEST_F(AppcastUpdaterTest, AnInteractiveCheckShowsItsOwnWindow)
{
    server.enqueue(200, feed({{"0.2.0", "20"}}), "application/rss+xml");
    server.enqueue(200, feed({{"0.1.0", "10"}}), "application/rss+xml");
    auto u = updater();
    EXPECT_TRUE(finishes(u->checkInteractively()));
    EXPECT_TRUE(finishes(u->checkInteractively()));
    EXPECT_EQ(recorder.events,
        (QStringList{"found 0.2.0", "window 0.2.0 over 0.1.0", "none", "window latest 0.1.0"}));
}

TEST_F(AppcastUpdaterTest, ABackgroundCheckShowsNoWindowAndARemovedListenerHearsNothing)
{
    server.enqueue(200, feed({{"0.2.0", "20"}}), "application/rss+xml");
    server.enqueue(200, feed({{"0.2.0", "20"}}), "application/rss+xml");
    auto u = updater();
    u->addListener(&recorder); // twice: still told once
    EXPECT_TRUE(finishes(u->checkInBackground()));
    EXPECT_EQ(recorder.events, QStringList{"found 0.2.0"});
    u->removeListener(&recorder);
    // The same feed would add a second "found 0.2.0" if the recorder were still listening. It
    // remains the updater's window, so a window opened by a background check would also appear in
    // the list.
    EXPECT_TRUE(finishes(u->checkInBackground()));
    EXPECT_EQ(recorder.events, QStringList{"found 0.2.0"});
}

TEST_F(AppcastUpdaterTest, AnInsecureFeedAddressIsNeverAsked)
{
    auto u = updater();
    // Replaces the address set by the fixture. No answer is queued, as the check is expected to
    // fail on the address alone.
    u->setFeedUrl(QUrl("http://example.com/appcast.xml"));
    EXPECT_FALSE(finishes(u->checkInBackground()));
    EXPECT_EQ(recorder.events, (QStringList{"failed", "none"}));
}

TEST_F(AppcastUpdaterTest, TheIntervalStartsChecksOfItsOwn)
{
    server.enqueue(200, feed({{"0.2.0", "20"}}), "application/rss+xml");
    auto u = updater();
    u->setCheckInterval(std::chrono::seconds(1));
    // Waits for the timer to hand over a check; the task lands in started through the fixture's
    // callback.
    ASSERT_TRUE(test::waitUntil([&] { return !started.empty(); }));
    // An interval of zero stops further checks. Only one answer is queued, so another check would
    // have nothing to receive.
    u->setCheckInterval(std::chrono::seconds(0));
    // QCoro tasks begin running when they are created, so this waits for a check already under
    // way. The moved-from task stays in the vector and must not be awaited again.
    EXPECT_TRUE(finishes(std::move(started.front())));
    EXPECT_EQ(recorder.events, QStringList{"found 0.2.0"});
}

} // namespace
} // namespace dravik
