// What an idle window costs: the process's CPU time over 10 s with nothing happening, as a
// share of one core, for the shell on an empty store (the rail's orbiting logo, the empty
// feed's breathing icon) and for the sign-in screen.
//
//   bench_idle shell|signin [--opengl]
//
// Run it on the display the app uses (under Xvfb: DISPLAY=:91 QT_QPA_PLATFORM=xcb). The
// renderer is chosen as the app chooses it; --opengl keeps OpenGL whatever it is, for
// comparison.

#include "app/app_session.h"
#include "app/renderer_choice.h"
#include "core/providers/session.h"
#include "core/utils/clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace dravik;

namespace {

double cpuSeconds()
{
    rusage usage {};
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
    const bool openGl = argc > 2 && std::strcmp(argv[2], "--opengl") == 0;
    QGuiApplication app(argc, argv);
    const bool software = !openGl && preferSoftwareRendererOverSoftwareGl();

    QTemporaryDir dir;
    Session session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
        std::make_shared<MemoryCredentialStore>(), dir.path()});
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

    int frames = 0;
    QObject::connect(qobject_cast<QQuickWindow*>(window.get()), &QQuickWindow::frameSwapped,
        [&frames] { ++frames; });
    const double before = cpuSeconds();
    QTest::qWait(10'000);
    const double used = cpuSeconds() - before;
    std::printf("%s, %s renderer: %.1f %% of a core over 10 s, %d frames\n",
        signIn ? "sign-in screen" : "idle shell", software ? "software" : "default",
        used * 10.0, frames);
    window.reset();
    engine.reset();
    return 0;
}
