#include "app/app_session.h"
#include "generated_plugin_registrant.h"

#include "first_frame_exit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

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
    exitAfterFirstFrameIfAsked(engine, started);
    if (!session.load(engine))
        return 1;
    dravik::PluginRegistry registry;
    registerGeneratedPlugins(registry);
    return QGuiApplication::exec();
}
