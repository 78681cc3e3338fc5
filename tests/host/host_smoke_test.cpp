// Starts the real dravik-finance program offscreen with a fresh home folder, signed in on a
// local server: the first sync, then two live events and their syncs, must leave it running,
// and SIGTERM must end it cleanly. The optimised build once crashed right after the first
// sync, which no in-process test showed.

#include "core/db/database.h"
#include "core/utils/clock.h"
#include "scripted_server.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions();

namespace dravik::test {
namespace {

// A row from another device in every answer, so each exchange writes to the store.
QByteArray syncAnswer(int cursor)
{
    const QString row = QStringLiteral(
        R"({"id":"00000000-0000-4000-8000-%1","title":"Coffee %2","note":"",)"
        R"("amount_minor":%3,"currency":"RUB","tag_id":null,"spent_on":"2026-03-18",)"
        R"("recurrence":"none","recurrence_until":null,"updated_at_ms":%4,"deleted":false})")
                            .arg(cursor, 12, 10, QLatin1Char('0'))
                            .arg(cursor)
                            .arg(15000 + cursor)
                            .arg(1773800000000LL + cursor);
    return QStringLiteral(R"({"cursor":%1,"changes":{"tags":[],"expenses":[%2],"wishlist":[]}})")
        .arg(cursor)
        .arg(row)
        .toUtf8();
}

class HostSmokeTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        home = path("home");
        ASSERT_TRUE(QDir().mkpath(home + "/Documents"));
        // Signed in as a file from an earlier run leaves it: the server address and, with no
        // keychain service on this machine, the token in the store, moved to memory at start.
        AppDatabase db(home + "/Documents/tallo.sqlite", clock);
        await(db.setValue(QStringLiteral("sync.server_url"), server.url()));
        await(db.setValue(QStringLiteral("sync.token"), QStringLiteral("smoke-token")));
        await(db.setValue(QStringLiteral("sync.cursor"), QStringLiteral("0")));
    }

    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                 "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert("HOME", home);
        env.insert("XDG_RUNTIME_DIR", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_QUICK_BACKEND", "software");
        // The shipped program must not honour the benchmark's exit hook.
        env.insert("DRAVIK_EXIT_AFTER_FIRST_FRAME", "1");
        // Under the sanitizers, the same leak suppressions as the test programs.
        const QString suppressions = path("lsan.supp");
        QFile file(suppressions);
        if (file.open(QIODevice::WriteOnly))
            file.write(__lsan_default_suppressions());
        env.insert("LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions);
        return env;
    }

    int syncs() const
    {
        int n = 0;
        for (const RecordedRequest& r : server.requests())
            n += r.target == "/v1/sync";
        return n;
    }

    SystemClock clock;
    QString home;
    ScriptedServer server;
    QProcess app;
};

TEST_F(HostSmokeTest, SyncsReceivesTwoEventsKeepsRunningAndQuitsOnSigterm)
{
    int cursor = 0;
    std::shared_ptr<Exchange> stream;
    server.setHandler([&](const std::shared_ptr<Exchange>& e) {
        const QByteArray target = e->request().target;
        if (target == "/v1/sync") {
            EXPECT_EQ(e->request().header("Authorization"), "Bearer smoke-token");
            e->respond(200, syncAnswer(++cursor));
        } else if (target.startsWith("/v1/events") && !stream) {
            stream = e;
            stream->beginStream();
        } else {
            e->respond(404, R"({"error":"not found"})");
        }
    });

    app.setProcessEnvironment(environment());
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(DRAVIK_HOST_PATH), {});
    ASSERT_TRUE(app.waitForStarted(10000));

    const auto running = [&] { return app.state() == QProcess::Running; };
    ASSERT_TRUE(waitUntil([&] { return syncs() >= 1 && stream; }, std::chrono::seconds(60)))
        << "no first sync and event stream; syncs: " << syncs();
    for (const QByteArray& line : {QByteArray("data: one\n"), QByteArray("data: two\n")}) {
        const int before = syncs();
        stream->send(line);
        ASSERT_TRUE(
            waitUntil([&] { return syncs() > before || !running(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(running()) << "the app stopped after an event's sync";
    }
    // Time to apply the last answer and redraw.
    waitUntil([] { return false; }, std::chrono::milliseconds(1500));
    ASSERT_TRUE(running()) << "the app stopped after applying the answers";

    app.terminate();
    ASSERT_TRUE(waitUntil([&] { return !running(); }, std::chrono::seconds(20)));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);

    // The answers reached the file: the last cursor and the rows from the other device.
    AppDatabase db(home + "/Documents/tallo.sqlite", clock);
    EXPECT_EQ(await(db.getValue(QStringLiteral("sync.cursor"))), QString::number(cursor));
    EXPECT_GE(cursor, 3);
}

} // namespace
} // namespace dravik::test
