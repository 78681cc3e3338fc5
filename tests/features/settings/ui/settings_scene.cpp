/*
 * Builds and drives the window that the settings tests share. The constructor prepares the fake
 * services, starts a session over them, loads the window and returns only when the shell is shown
 * and earlier work has landed. The helpers then send focus and keys, and read the state of the
 * pages from named objects in the window. The window has to close before the session that it shows
 * goes away.
 */
#include "settings_scene.h"

#include "core/providers/store_nodes.h"
#include "core/theme/ui_metrics.h"
#include "features/settings/save_file_dialog_node.h"
#include "support/async.h"
#include "support/settle.h"

#include <QTest>

#include <stdexcept>

namespace dravik::test {

SettingsScene::SettingsScene(
    QSize size, bool signedIn, std::optional<QString> locale, QString appData)
{
    // Preferences and credentials are filled before the session is made, so it finds them from its
    // start.
    if (locale)
        services_.preferences->values.insert(QStringLiteral("app.locale"), *locale);
    if (signedIn)
        services_.credentials->secrets.insert(QStringLiteral("sync.token"), QStringLiteral("t"));
    SessionServices services = services_.services();
    services.appDataFolder = appData;
    // The overrides put the scene's own recorders, dialog and update framework into the session.
    // They are shared pointers, so a test can read them while the session uses them.
    session_ = std::make_unique<AppSession>(services,
        std::vector<Override>{fixedEntry(Entry::home, hold_), recordingMaterializer(calls_),
            recordingSync(calls_), saveFileDialogProvider.overrideWithValue(dialog_),
            updateFrameworkProvider.overrideWithValue(updates_)});
    // These values live in the store, which is reached through the session, so they can be written
    // only now, and before the window loads.
    if (signedIn) {
        await(db().setValue(
            QStringLiteral("sync.server_url"), QStringLiteral("https://sync.example.org")));
        await(db().setValue(QStringLiteral("sync.email"), QStringLiteral("anna@example.com")));
    }
    auto engine = std::make_unique<QQmlApplicationEngine>();
    setMotion(*engine, false);
    // A throw stops the test at once; a half-built scene would fail later in ways that are harder
    // to read.
    if (!session_->load(*engine) || engine->rootObjects().isEmpty())
        throw std::runtime_error("the window did not load");
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    adoptWindow(std::move(engine), window, size);
    (void)QTest::qWaitForWindowActive(window);
    if (!waitShown(QStringLiteral("appShell")))
        throw std::runtime_error("the shell never came");
    settle();
}

SettingsScene::~SettingsScene()
{
    // The latch was handed to the session's entry, so it is opened before the teardown begins,
    // while the session is still there.
    hold_->open();
    // The page stack deletes the pages it made later; they go too before the session.
    closeWindow();
    session_.reset();
}

AppDatabase& SettingsScene::db()
{
    return *container().read(dbProvider);
}

bool SettingsScene::openSettings()
{
    // As the rail's button does (the window's own tests press the button itself).
    QQuickItem* root = nullptr;
    if (!waitUntil([&] { return (root = shown(QStringLiteral("talloApp"))) != nullptr; }))
        return false;
    QMetaObject::invokeMethod(root, "openSettingsPage");
    // The budget field stands for the whole page; after it the stack must also be at rest, so that
    // the next key goes to a settled page.
    if (!waitShown(QStringLiteral("budgetField-RUB")))
        return false;
    return waitUntil([&] { return pagesIdle(); });
}

void SettingsScene::focus(QQuickItem* item) const
{
    // The Tab reason makes the focus count as coming from the keyboard, as a focus ring expects.
    item->forceActiveFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void SettingsScene::key(Qt::Key k, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(window(), k, modifiers);
    QCoreApplication::processEvents();
}

// -1 when there is no page stack, a value that no real depth can match.
int SettingsScene::pageDepth() const
{
    for (QObject* o : all())
        if (o->objectName() == QLatin1String("pages"))
            return o->property("depth").toInt();
    return -1;
}

int SettingsScene::sectionIndex() const
{
    QQuickItem* shell = shown(QStringLiteral("appShell"));
    return shell ? shell->property("currentIndex").toInt() : -1;
}

// Without a page stack the answer is false, so a wait on it runs out instead of passing too early.
bool SettingsScene::pagesIdle() const
{
    for (QObject* o : all())
        if (o->objectName() == QLatin1String("pages"))
            return !o->property("busy").toBool();
    return false;
}

void SettingsScene::settle()
{
    test::settle(db());
}

} // namespace dravik::test
