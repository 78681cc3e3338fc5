// What an idle window costs: the process's CPU time over 10 s with nothing happening, as a
// share of one core, and the redraws a second, for the shell on an empty store (the rail's
// orbiting logo, the empty feed's breathing icon), on a store with a few expenses today (the
// logo alone) and for the sign-in screen. Each is taken
// with the window shown, then hidden, minimised and fully covered by another window, and once
// more shown again.
//
//   bench_idle shell|filled|signin [--opengl] [--seconds N]
//
// Run it on the display the app uses (under Xvfb: DISPLAY=:91 QT_QPA_PLATFORM=xcb). The
// renderer is chosen as the app chooses it; --opengl keeps OpenGL whatever it is, for
// comparison.

#include "app/app_session.h"
#include "app/renderer_choice.h"
#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/utils/clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QDate>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace dravik;

namespace {

// An event loop for `ms`: QTest::qWait wakes every few milliseconds and would be measured too.
void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const char* const kShell = R"(
import QtQuick
import Dravik
import Dravik.Theme as Theme
Window { visible: true; width: 1280; height: 860; color: Theme.Palette.bg; AppShell { anchors.fill: parent } }
)";

const char* const kSignIn = R"(
import QtQuick
import Dravik.Auth
import Dravik.Theme as Theme
Window { visible: true; width: 1280; height: 860; color: Theme.Palette.bg; LoginScreen { anchors.fill: parent } }
)";

} // namespace

int main(int argc, char** argv)
{
    const bool signIn = argc > 1 && std::strcmp(argv[1], "signin") == 0;
    const bool filled = argc > 1 && std::strcmp(argv[1], "filled") == 0;
    bool openGl = false;
    int seconds = 10;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--opengl") == 0)
            openGl = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
    }
    QGuiApplication app(argc, argv);
    const bool software = !openGl && preferSoftwareRendererOverSoftwareGl();

    QTemporaryDir dir;
    Session session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
        std::make_shared<MemoryCredentialStore>(), dir.path(), QString()});
    if (filled) {
        auto db = session.container().read(dbProvider);
        bool done = false;
        auto write = [](std::shared_ptr<AppDatabase> store, bool& written) -> QCoro::Task<> {
            for (int i = 0; i < 5; ++i) {
                ExpensesCompanion e;
                e.id = QStringLiteral("idle-%1").arg(i);
                e.title = QStringLiteral("Coffee");
                e.note = QString();
                e.amountMinor = 25000 + i;
                e.currency = QStringLiteral("RUB");
                e.spentOn = QDate::currentDate().toString(Qt::ISODate);
                e.recurrence = QStringLiteral("none");
                co_await store->upsertExpense(e);
            }
            written = true;
        };
        auto task = write(db, done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    auto engine = std::make_unique<QQmlApplicationEngine>();
    session.attach(*engine);
    setupEngine(*engine);
    QQmlComponent component(engine.get());
    component.setData(signIn ? kSignIn : kShell, QUrl(QStringLiteral("qrc:/idle.qml")));
    std::unique_ptr<QObject> window(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QTest::qWait(3000); // the entry animations and the first sync attempt settle

    auto* quickWindow = qobject_cast<QQuickWindow*>(window.get());
    int frames = 0;
    QObject::connect(quickWindow, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    const char* const screen = signIn ? "sign-in screen" : filled ? "filled shell" : "idle shell";
    auto measure = [&](const char* state) {
        QTest::qWait(500); // the change of state reaches the window
        frames = 0;
        const double before = cpuSeconds();
        idleFor(seconds * 1000);
        const double used = cpuSeconds() - before;
        std::printf("%s, %s renderer, %-9s %5.2f %% of a core over %d s, %5.1f redraws a second\n",
            screen, software ? "software" : "default", state, used * 100.0 / seconds, seconds,
            double(frames) / seconds);
        std::fflush(stdout);
    };
    measure("shown:");
    quickWindow->hide();
    measure("hidden:");
    quickWindow->showMinimized();
    measure("minimised:");
    quickWindow->showNormal();
    (void)QTest::qWaitForWindowExposed(quickWindow);
    {
        // A plain window of the same place and size on top of it.
        QRasterWindow cover;
        cover.setFlags(Qt::Window | Qt::FramelessWindowHint);
        cover.setGeometry(quickWindow->frameGeometry().adjusted(-20, -20, 20, 20));
        cover.show();
        cover.raise();
        (void)QTest::qWaitForWindowExposed(&cover);
        measure("covered:");
    }
    measure("shown:");
    window.reset();
    engine.reset();
    return 0;
}
