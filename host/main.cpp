#include "app/app_session.h"
#include "generated_plugin_registrant.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// With DRAVIK_EXIT_AFTER_FIRST_FRAME=1 the process prints "first-frame-ms <ms since main>"
// once its window has swapped its first frame, then quits: the start-up benchmark runs it so.
void exitAfterFirstFrame(QQmlApplicationEngine& engine, QElapsedTimer started)
{
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine,
        [started](QObject* root, const QUrl&) {
            auto* window = qobject_cast<QQuickWindow*>(root);
            if (!window)
                return;
            auto once = std::make_shared<std::atomic_bool>(false);
            // Direct: a threaded render loop swaps on its own thread.
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [started, once] {
                    if (once->exchange(true))
                        return;
                    std::printf("first-frame-ms %.3f\n", double(started.nsecsElapsed()) / 1e6);
                    std::fflush(stdout);
                    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                },
                Qt::DirectConnection);
        });
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Dravik Finance"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // The session outlives the engine: the window's objects go before the state graph.
    dravik::AppSession session;
    QQmlApplicationEngine engine;
    if (qEnvironmentVariableIntValue("DRAVIK_EXIT_AFTER_FIRST_FRAME") == 1)
        exitAfterFirstFrame(engine, started);
    if (!session.load(engine))
        return 1;
    dravik::PluginRegistry registry;
    registerGeneratedPlugins(registry);
    return QGuiApplication::exec();
}
