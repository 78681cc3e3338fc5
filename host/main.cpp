#include "app/app_session.h"
#include "app/renderer_choice.h"
#include "generated_plugin_registrant.h"

#include "quit_on_signal.h"
#ifdef DRAVIK_FIRST_FRAME_HOOK
#include "first_frame_exit.h"
#endif

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    setApplicationInfo();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Dravik Finance"));
    // The desktop file's name: how a dock or a Wayland compositor matches the window to the
    // launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(DRAVIK_APP_ID));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(DRAVIK_APP_ID),
        QIcon(QStringLiteral(":/dravik/icons/" DRAVIK_APP_ID ".svg"))));
    QGuiApplication::setQuitOnLastWindowClosed(true);
    quitOnTerminationSignals();
    dravik::preferSoftwareRendererOverSoftwareGl();

    // The session outlives the engine: the window's objects go before the state graph.
    const auto session = dravik::AppSession::onPlatform();
    QQmlApplicationEngine engine;
#ifdef DRAVIK_FIRST_FRAME_HOOK
    // Benchmark builds only: the shipped program reads no environment variable of ours.
    exitAfterFirstFrameIfAsked(engine, started);
#endif
    // "Open with" and the command line: a file to offer for import once the shell shows.
    session->openFile(dravik::fileArgument(QCoreApplication::arguments()));
    if (!session->load(engine))
        return 1;
    registerGeneratedPlugins();
    return QGuiApplication::exec();
}
