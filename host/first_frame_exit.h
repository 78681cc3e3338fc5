#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

// With DRAVIK_EXIT_AFTER_FIRST_FRAME=1 the process prints "first-frame-ms <ms since main>"
// once its window has swapped its first frame, then quits: the start-up benchmark runs the
// app and its empty-window baseline so, through this same hook.
inline void exitAfterFirstFrameIfAsked(QQmlApplicationEngine& engine, QElapsedTimer started)
{
    if (qEnvironmentVariableIntValue("DRAVIK_EXIT_AFTER_FIRST_FRAME") != 1)
        return;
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
