// The live event stream: a data line on connect and after every committed change, to every
// stream of the account and to none of another; keep-alive comments; several instances.
#include "server_fixture.h"

using namespace dravik::server::test;
using namespace std::chrono_literals;

namespace {

class Events : public ServerTest { };

TEST_P(Events, EveryStreamOfTheAccountHearsEachCommitAndNoOtherAccountDoes)
{
    start();
    const Account alice = signIn("alice@example.com");
    sql(database, "DELETE FROM code_sends");
    const Account alicePhone = signIn("alice@example.com");
    const Account bob = signIn("bob@example.com");

    EventClient a1(port(), alice.token), a2(port(), alicePhone.token), b(port(), bob.token);
    for (EventClient* s : {&a1, &a2, &b}) {
        EXPECT_EQ(s->status(), 200);
        EXPECT_EQ(s->headers().at("content-type"), "text/event-stream");
        // The line on connect: the client catches up on what it missed while away.
        EXPECT_TRUE(s->waitForData(1));
    }

    ASSERT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000)})).status, 200);
    EXPECT_TRUE(a1.waitForData(2)); // the writer's own stream too
    EXPECT_TRUE(a2.waitForData(2));

    // Exchanges that store nothing announce nothing: a pull, and a push that lost.
    ASSERT_EQ(sync(alice.token, syncBody(0, {})).status, 200);
    ASSERT_EQ(sync(alicePhone.token, syncBody(0, {expenseRow(1, 10)})).status, 200);
    ASSERT_EQ(sync(bob.token, syncBody(0, {})).status, 200);
    ASSERT_EQ(sync(alicePhone.token, syncBody(0, {expenseRow(2, 1000)})).status, 200);
    EXPECT_TRUE(a1.waitForData(3));
    EXPECT_EQ(a1.settle(300ms), 3);
    EXPECT_EQ(a2.settle(300ms), 3);
    EXPECT_EQ(b.settle(300ms), 1);
}

TEST_P(Events, IdleStreamsGetKeepAliveComments)
{
    start({"--keepalive-interval", "1"});
    const Account alice = signIn("alice@example.com");
    EventClient s(port(), alice.token);
    EXPECT_TRUE(s.waitForText(": keep-alive", 10s));
    EXPECT_TRUE(s.waitForData(1));
    EXPECT_EQ(s.dataLines(), 1);
}

TEST_P(Events, AClosedStreamLeavesTheServerServing)
{
    start({"--max-connections-per-ip", "4"});
    const Account alice = signIn("alice@example.com");
    // Streams that come and go must give their connection slots back.
    for (int i = 0; i < 12; ++i) {
        EventClient s(port(), alice.token);
        ASSERT_EQ(s.status(), 200);
        ASSERT_TRUE(s.waitForData(1));
    }
    EXPECT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000)})).status, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, Events, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

class Instances : public ServerTest { };

TEST_P(Instances, TwoInstancesOnOnePostgresShareSignInsAndWakeEachOthersStreams)
{
    ServerProcess& one = start();
    ServerProcess& two = start();
    // A code asked on one instance works on the other: one database, one secret.
    ASSERT_EQ(requestCode("alice@example.com", one.port()).status, 200);
    const HttpResult signedIn
        = verify("alice@example.com", mailedCode("alice@example.com"), two.port());
    ASSERT_EQ(signedIn.status, 200) << signedIn.body;
    const std::string token(signedIn.json().as_object().at("token").as_string());

    EventClient onTwo(two.port(), token);
    EventClient onOne(one.port(), token);
    ASSERT_TRUE(onTwo.waitForData(1));
    ASSERT_TRUE(onOne.waitForData(1));
    ASSERT_EQ(sync(token, syncBody(0, {expenseRow(1, 1000)}), one.port()).status, 200);
    EXPECT_TRUE(onTwo.waitForData(2));
    EXPECT_TRUE(onOne.waitForData(2));
    ASSERT_EQ(sync(token, syncBody(0, {expenseRow(2, 1000)}), two.port()).status, 200);
    EXPECT_TRUE(onOne.waitForData(3));
    EXPECT_TRUE(onTwo.waitForData(3));
    // Each instance announces its own commits once, not again when they come back.
    EXPECT_EQ(onOne.settle(300ms), 3);
    EXPECT_EQ(onTwo.settle(300ms), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, Instances, ::testing::Values(Backend::postgres), backendName);

} // namespace
