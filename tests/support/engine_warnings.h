#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QStringList>

namespace dravik::test {

// The warnings `engine` gives from now on, kept here instead of printed.
class EngineWarnings : public QObject {
public:
    explicit EngineWarnings(QQmlEngine& engine)
    {
        engine.setOutputWarningsToStandardError(false);
        connect(&engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& errors) {
            for (const QQmlError& e : errors)
                reported << e.toString();
        });
    }

    QStringList reported;
};

} // namespace dravik::test
