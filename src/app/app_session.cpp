#include "app/app_session.h"

#include "app/app_backend.h"
#include "app/plugin_registrant.h"
#include "core/theme/theme.h"
#include "core/widgets/card_shadow.h"
#include "core/widgets/icon_provider.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <memory>

namespace dravik {

std::unique_ptr<AppBackend> makeDefaultBackend(); // the state graph: providers_backend.cpp

void setupEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!engine.imageProvider(QStringLiteral("icons")))
        engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
    if (!engine.imageProvider(QStringLiteral("shadow")))
        engine.addImageProvider(QStringLiteral("shadow"), new CardShadowProvider);
}

AppSession::AppSession(std::unique_ptr<AppBackend> backend)
{
    registerAppPlugins();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    applyDarkTheme();
    setAppBackend(backend ? std::move(backend) : makeDefaultBackend());
}

AppSession::~AppSession()
{
    resetAppBackend();
}

bool AppSession::load(QQmlApplicationEngine& engine)
{
    setupEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    // The first frame swaps on the render thread: the content loads on the next turn of
    // the window's own event loop.
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first())) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [window, connection] {
                QObject::disconnect(*connection);
                QMetaObject::invokeMethod(window, "startContent");
            },
            Qt::QueuedConnection);
    }
    return true;
}

} // namespace dravik
