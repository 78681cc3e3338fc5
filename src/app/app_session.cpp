#include "app/app_session.h"

#include "app/feature_destinations.h"
#include "app/plugin_registrant.h"
#include "app/window_placement.h"
#include "core/theme/theme.h"
#include "core/theme/typography.h"
#include "core/utils/clock.h"
#include "core/widgets/card_shadow.h"
#include "core/widgets/hex_logo_painter.h"
#include "core/widgets/icon_provider.h"
#include "core/widgets/keyboard_focus.h"
#include "features/settings/desktop_updates.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "platform/standard_folders.h"
#include "platform/window_geometry.h"
#include "presentation/navigation.h"

#include <QFileInfo>
#include <QUrl>

#include <QGuiApplication>
#include <QScreen>

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <memory>

namespace dravik {

void setupEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    KeyboardFocus::install();
    if (!engine.imageProvider(QStringLiteral("icons")))
        engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
    if (!engine.imageProvider(QStringLiteral("shadow")))
        engine.addImageProvider(QStringLiteral("shadow"), new CardShadowProvider);
    provideFeatureDestinations(Navigation::of(engine));
}

namespace {

// The plug-in registrant runs first: the services below rely on what it sets up.
SessionServices platformServices()
{
    registerAppPlugins();
    return {std::make_shared<SystemClock>(), std::make_shared<SettingsPreferences>(),
        std::make_shared<KeychainCredentialStore>(), StandardFolders::documents(),
        StandardFolders::appData()};
}

} // namespace

std::unique_ptr<AppSession> AppSession::onPlatform()
{
    return std::make_unique<AppSession>(
        platformServices(), std::vector<Override>{desktopUpdateFramework()});
}

AppSession::AppSession(SessionServices services, std::vector<Override> overrides)
    : Session(std::move(services), std::move(overrides))
{
    // Once per process: Qt refuses (loudly) a second call after QML has loaded Controls.
    if (QQuickStyle::name() != QLatin1String("Basic"))
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    applyDarkTheme();
}

AppSession::~AppSession() = default;

AppSession* AppSession::create(QQmlEngine* engine, QJSEngine*)
{
    Session* session = Session::requireFor(engine, "AppSession");
    auto* app = qobject_cast<AppSession*>(session);
    if (session && !app)
        engine->throwError(QStringLiteral("AppSession: the session of this engine is not "
                                          "the application's"));
    // The session outlives the engine; the engine must not delete it.
    if (app)
        QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}

namespace {

// The window opens where it fits the screen, where it was last time if that still fits.
QVariantMap initialWindowProperties()
{
    const std::optional<QRect> saved = savedWindowGeometry();
    QScreen* screen = saved ? QGuiApplication::screenAt(saved->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QVariantMap props{{QStringLiteral("minimumWidth"), minimumWindowSize.width()},
        {QStringLiteral("minimumHeight"), minimumWindowSize.height()}};
    if (!screen)
        return props;
    const QRect at = placeWindow(screen->availableGeometry(), saved);
    props.insert(QStringLiteral("x"), at.x());
    props.insert(QStringLiteral("y"), at.y());
    props.insert(QStringLiteral("width"), at.width());
    props.insert(QStringLiteral("height"), at.height());
    return props;
}

void rememberGeometryOnQuit(QQuickWindow* window)
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [window] {
        // A maximised or full-screen window keeps the size it had before.
        if (window->windowStates() == Qt::WindowNoState)
            saveWindowGeometry(window->geometry());
    });
}

} // namespace

bool AppSession::load(QQmlApplicationEngine& engine)
{
    // Waited for when the content loads, after the first frame.
    startLoadingBundledFonts();
    // The logos of the way in (the splash, the sign-in page, the rail), painted while the
    // window is made.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        HexLogoPainter::paintAhead({64, 72, 40}, screen->devicePixelRatio());
    attach(engine);
    setupEngine(engine);
    engine.setInitialProperties(initialWindowProperties());
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first()))
        rememberGeometryOnQuit(window);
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

void AppSession::openFile(const QString& path)
{
    if (path == fileToOpen_)
        return;
    fileToOpen_ = path;
    emit fileToOpenChanged();
}

void AppSession::openDropped(const QUrl& url)
{
    if (url.isLocalFile())
        openFile(url.toLocalFile());
}

void AppSession::fileTaken()
{
    openFile(QString());
}

QString fileArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.startsWith(QLatin1Char('-')))
            continue;
        const QUrl url(a);
        const QString path = url.isLocalFile() ? url.toLocalFile() : a;
        if (QFileInfo(path).isFile())
            return QFileInfo(path).absoluteFilePath();
    }
    return {};
}

} // namespace dravik
