// The empty window the app's start-up is measured against: the same host code path without
// the application. DRAVIK_EXIT_AFTER_FIRST_FRAME=1 makes it print "first-frame-ms <ms>" and
// quit once the first frame is swapped, exactly as dravik-finance does.

#include "first_frame_exit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    exitAfterFirstFrameIfAsked(engine, started);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/StartupBench/EmptyWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
