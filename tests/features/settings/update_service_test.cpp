/*
 * Runs the update service against a fake framework that logs each call by name and lets a test
 * play the framework's verdicts to its listeners. The fixture puts that fake behind
 * updateFrameworkProvider, so the service read from the session's container talks to it, and
 * updateAvailableProvider shows what the verdicts led to. Reading updateServiceProvider is what
 * registers the listener, so a test reads it before it plays a verdict or looks at the feed. The
 * last test uses no framework and checks which version text is shown for the version set on the
 * application.
 */
#include "core/update/update_service.h"

#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/sync/sync_engine.h"
#include "support/async.h"
#include "support/fake_services.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Records every call; the test plays the framework's events.
class FakeFramework final : public UpdateFramework {
public:
    void addListener(UpdateListener* l) override
    {
        // Logged before the throw, so a failed attempt still counts as a call.
        calls << "addListener";
        if (failAdd)
            throw std::runtime_error("no framework");
        listeners.push_back(l);
    }
    void removeListener(UpdateListener* l) override
    {
        calls << "removeListener";
        std::erase(listeners, l);
    }
    void setFeedUrl(const QUrl& url) override
    {
        calls << "feed";
        feed = url;
    }
    void setCheckInterval(std::chrono::seconds s) override
    {
        calls << "interval";
        interval = s;
    }
    QCoro::Task<> checkInBackground() override
    {
        calls << "background";
        co_return;
    }
    QCoro::Task<> checkInteractively() override
    {
        calls << "interactive";
        if (failChecks)
            throw std::runtime_error("no network");
        co_return;
    }
    void found()
    {
        // Loops over a copy of the list, so a listener that removes itself while being told does
        // not invalidate the loop.
        for (UpdateListener* l : std::vector(listeners))
            l->updateFound({"0.2.0", QUrl("https://dravik.finance/releases/0.2.0")});
    }
    void notFound()
    {
        for (UpdateListener* l : std::vector(listeners))
            l->updateNotFound();
    }

    QStringList calls;
    std::vector<UpdateListener*> listeners;
    QUrl feed;
    std::chrono::seconds interval{0};
    // Looked at when the service registers, so it has to be set before updateServiceProvider is
    // first read.
    bool failAdd = false;
    bool failChecks = false;
};

class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest()
        : session(services.services(), {updateFrameworkProvider.overrideWithValue(framework)})
    {
    }
    bool available() { return session.container().read(updateAvailableProvider); }

    // Declaration order matters: the session is built from the services and the framework, so both
    // come before it and outlive it.
    test::FakeServices services;
    std::shared_ptr<FakeFramework> framework = std::make_shared<FakeFramework>();
    Session session;
};

TEST_F(UpdateServiceTest, InitConfiguresTheFrameworkOnceAndStartsABackgroundCheck)
{
    auto service = session.container().read(updateServiceProvider);
    await(service->init());
    // The second init must add nothing: the log below still holds four entries, each step once and
    // in this order.
    await(service->init());
    EXPECT_EQ(framework->calls, (QStringList{"addListener", "feed", "interval", "background"}));
    EXPECT_EQ(framework->listeners.size(), 1u);
    EXPECT_EQ(framework->interval, std::chrono::seconds(86400));
}

TEST_F(UpdateServiceTest, TheFeedIsAppcastOnTheDefaultSyncServersHost)
{
    session.container().read(updateServiceProvider);
    const QUrl server(SyncEngine::defaultServerUrl());
    EXPECT_EQ(framework->feed.scheme(), "https");
    EXPECT_EQ(framework->feed.host(), server.host());
    EXPECT_EQ(framework->feed.path(), "/appcast.xml");
    // The address typed in Settings does not move it.
    auto engine = session.container().read(syncEngineProvider);
    await(engine->setServerOverride("https://elsewhere.example.org"));
    // The URL is worked out anew after the override, so a feed that followed the typed server
    // would now differ from the one handed over at the start.
    EXPECT_EQ(updateFeedUrl(), framework->feed);
}

TEST_F(UpdateServiceTest, TheTwoVerdictsSetWhetherAnUpdateIsAvailable)
{
    session.container().read(updateServiceProvider);
    EXPECT_FALSE(available());
    framework->found();
    EXPECT_TRUE(available());
    // The same verdict twice: the flag is set by it, not toggled.
    framework->found();
    EXPECT_TRUE(available());
    framework->notFound();
    EXPECT_FALSE(available());
}

TEST_F(UpdateServiceTest, ChecksThePersonAsksForAreEachPassedOnAndNeverFail)
{
    auto service = session.container().read(updateServiceProvider);
    // The fake logs the call and then throws inside its coroutine, so the error reaches the
    // service when it awaits the check.
    framework->failChecks = true;
    await(service->checkForUpdates());
    await(service->checkForUpdates());
    EXPECT_EQ(framework->calls.count("interactive"), 2);
    EXPECT_FALSE(available());
}

TEST_F(UpdateServiceTest, AFrameworkThatFailsLeavesNoUpdateAndIsNotTriedAgain)
{
    framework->failAdd = true;
    auto service = session.container().read(updateServiceProvider);
    await(service->init());
    // Registration threw, so neither the feed nor the interval was set, and the explicit init
    // above did not register a second time.
    EXPECT_EQ(framework->calls, QStringList{"addListener"});
    EXPECT_FALSE(available());
}

TEST_F(UpdateServiceTest, TheListenerGoesWithTheContainer)
{
    session.container().read(updateServiceProvider);
    ASSERT_EQ(framework->listeners.size(), 1u);
    session.shutdown();
    EXPECT_TRUE(framework->listeners.empty());
    EXPECT_EQ(framework->calls.count("removeListener"), 1);
}

TEST(AppVersion, TheInstalledShortVersionOrTheStandIn)
{
    // The application version belongs to the whole process, so it is kept here and put back after
    // the cases.
    const QString before = QCoreApplication::applicationVersion();
    // A build suffix is dropped, as in 0.3.0+7, while an empty or unreadable version gives 0.1.0.
    const std::pair<const char*, const char*> cases[] = {
        {"0.3.0", "0.3.0"},
        {"0.3.0+7", "0.3.0"},
        {"", "0.1.0"},
        {"not a version", "0.1.0"},
    };
    for (const auto& [set, shown] : cases) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(set));
        // A new session for each case, so the provider reads the version just set and not a value
        // held from the case before.
        test::FakeServices services;
        Session session(services.services());
        QString version;
        ASSERT_TRUE(waitUntil([&] {
            const auto v = session.container().read(appVersionProvider);
            version = v.valueOrNull().value_or(QString());
            return v.hasValue();
        }));
        EXPECT_EQ(version, QString::fromLatin1(shown)) << set;
    }
    QCoreApplication::setApplicationVersion(before);
}

} // namespace
} // namespace dravik
