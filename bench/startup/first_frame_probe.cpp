// Runs the application as the host does and tells what its first frame shows, then when the
// entry screen (sign-in page or shell) is first drawn, and quits. With an empty HOME, as the
// start-up benchmark gives it, that is the cold path:
//
//   HOME=$(mktemp -d) QT_QPA_PLATFORM=offscreen bench_startup_probe [first-frame.png]
//
// Prints "first-frame-ms <ms> <screens>" and "entry-frame-ms <ms> <screens>", from main(),
// after the times of the steps before the event loop (application, session, window loaded).
// When the entry is the shell, it also waits for the current month's expenses and prints
// "month-frame-ms <ms> <rows>" for the first frame drawn with them: with a filled store in
// HOME, the time until the feed is usable. Then it prints the memory then, and with
// "--steady S" once more after S seconds of idle:
// "rss-mib <when> <resident> anon <anonymous> file <file-backed> peak <peak> sqlite <heap>".

#include "app/app_session.h"
#include "app/renderer_choice.h"
#include "core/providers/app_providers.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The screens the window can open on, by object name.
QStringList visibleScreens(QQuickItem* item)
{
    static const QStringList screens = {QStringLiteral("splash"), QStringLiteral("signInPage"),
        QStringLiteral("loginScreen"), QStringLiteral("appShell")};
    QStringList found;
    if (!item || !item->isVisible())
        return found;
    if (screens.contains(item->objectName()))
        found << item->objectName();
    for (QQuickItem* child : item->childItems())
        found << visibleScreens(child);
    return found;
}

// Resident memory from /proc/self/status, in MiB.
void printMemory(const char* when)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    auto mib = [&line] { return double(std::stoll(line.substr(line.find(':') + 1))) / 1024; };
    double rss = 0, anon = 0, file = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = mib();
        else if (line.rfind("RssAnon:", 0) == 0)
            anon = mib();
        else if (line.rfind("RssFile:", 0) == 0)
            file = mib();
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = mib();
    }
    std::printf("rss-mib %s %.1f anon %.1f file %.1f peak %.1f sqlite %.1f\n", when, rss, anon,
        file, peak, double(sqlite3_memory_used()) / (1024 * 1024));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dravik-finance"));
    QString imagePath;
    int steadySeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steady") == 0 && i + 1 < argc)
            steadySeconds = std::atoi(argv[++i]);
        else
            imagePath = QString::fromLocal8Bit(argv[i]);
    }
    auto stage = [&started](const char* name) {
        std::printf("%s-ms %.3f\n", name, double(started.nsecsElapsed()) / 1e6);
    };
    dravik::preferSoftwareRendererOverSoftwareGl(); // as the host chooses
    stage("app");

    const auto session = dravik::AppSession::onPlatform();
    stage("session");
    QQmlApplicationEngine engine;
    if (!session->load(engine))
        return 1;
    stage("loaded");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;

    int frame = 0;
    bool entered = false;
    bool waitingForMonth = false;
    // Frames are counted on the GUI thread; the software backend renders there.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const QStringList shown = visibleScreens(window->contentItem());
        const double ms = double(started.nsecsElapsed()) / 1e6;
        if (++frame == 1) {
            std::printf(
                "first-frame-ms %.3f %s\n", ms, qPrintable(shown.join(QStringLiteral(","))));
            std::fflush(stdout);
            if (!imagePath.isEmpty())
                QTimer::singleShot(
                    0, window, [window, imagePath] { window->grabWindow().save(imagePath); });
        }
        if (waitingForMonth) {
            const auto month = session->container().read(dravik::monthExpensesProvider);
            if (month.hasValue()) {
                std::printf("month-frame-ms %.3f %lld\n", ms, qlonglong(month.valueOr({}).size()));
                std::fflush(stdout);
                waitingForMonth = false;
                printMemory("month");
                QTimer::singleShot(steadySeconds * 1000, qApp, [steadySeconds] {
                    if (steadySeconds > 0)
                        printMemory("steady");
                    QCoreApplication::quit();
                });
            } else {
                window->update();
            }
        }
        if (!entered && !shown.isEmpty() && !shown.contains(QStringLiteral("splash"))) {
            entered = true;
            std::printf(
                "entry-frame-ms %.3f %s\n", ms, qPrintable(shown.join(QStringLiteral(","))));
            std::fflush(stdout);
            if (shown.contains(QStringLiteral("appShell"))) {
                waitingForMonth = true;
                window->update();
            } else {
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
    });
    QTimer::singleShot(20000 + steadySeconds * 1000, qApp, [] {
        std::printf("no entry screen within 20 s\n");
        QCoreApplication::exit(1);
    });
    return QGuiApplication::exec();
}
