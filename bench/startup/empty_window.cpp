// The empty window the app's start-up is measured against: the same host code path without
// the application. DRAVIK_EXIT_AFTER_FIRST_FRAME=1 makes it print "first-frame-ms <ms>" and
// quit once the first frame is swapped, exactly as dravik-finance does.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    if (qEnvironmentVariableIntValue("DRAVIK_EXIT_AFTER_FIRST_FRAME") == 1) {
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine,
            [started](QObject* root, const QUrl&) {
                auto* window = qobject_cast<QQuickWindow*>(root);
                if (!window)
                    return;
                auto once = std::make_shared<std::atomic_bool>(false);
                QObject::connect(
                    window, &QQuickWindow::frameSwapped, window,
                    [started, once] {
                        if (once->exchange(true))
                            return;
                        std::printf("first-frame-ms %.3f\n", double(started.nsecsElapsed()) / 1e6);
                        std::fflush(stdout);
                        QMetaObject::invokeMethod(
                            qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                    },
                    Qt::DirectConnection);
            });
    }
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/StartupBench/EmptyWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
