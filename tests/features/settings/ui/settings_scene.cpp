#include "settings_scene.h"

#include "core/providers/store_nodes.h"
#include "features/settings/save_file_dialog_node.h"
#include "support/async.h"

#include <QSet>
#include <QTest>

#include <stdexcept>

namespace dravik::test {

namespace {

void collect(QObject* root, QSet<QObject*>& seen, QList<QObject*>& out)
{
    if (seen.contains(root))
        return;
    seen.insert(root);
    out.append(root);
    for (QObject* child : root->children())
        collect(child, seen, out);
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            collect(child, seen, out);
}

} // namespace

SettingsScene::SettingsScene(QSize size, bool signedIn, std::optional<QString> locale)
{
    if (locale)
        services_.preferences->values.insert(QStringLiteral("app.locale"), *locale);
    if (signedIn)
        services_.credentials->secrets.insert(QStringLiteral("sync.token"), QStringLiteral("t"));
    session_ = std::make_unique<AppSession>(services_.services(),
        std::vector<Override>{fixedEntry(Entry::home, hold_), recordingMaterializer(calls_),
            recordingSync(calls_), saveFileDialogProvider.overrideWithValue(dialog_),
            updateFrameworkProvider.overrideWithValue(updates_)});
    if (signedIn) {
        await(db().setValue(QStringLiteral("sync.server_url"), QStringLiteral("https://sync.example.org")));
        await(db().setValue(QStringLiteral("sync.email"), QStringLiteral("anna@example.com")));
    }
    engine_ = std::make_unique<QQmlApplicationEngine>();
    if (!session_->load(*engine_) || engine_->rootObjects().isEmpty())
        throw std::runtime_error("the window did not load");
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    window_->resize(size);
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the window was never exposed");
    (void)QTest::qWaitForWindowActive(window_);
    if (!waitShown(QStringLiteral("appShell")))
        throw std::runtime_error("the shell never came");
    settle(300);
}

SettingsScene::~SettingsScene()
{
    hold_->open();
    engine_.reset();
    // The page stack deletes the pages it made later; let them go before the session.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session_.reset();
}

AppDatabase& SettingsScene::db()
{
    return *container().read(dbProvider);
}

QQuickItem* SettingsScene::shown(const QString& name) const
{
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(window_, seen, all);
    collect(window_->contentItem(), seen, all);
    for (QObject* o : all) {
        auto* item = qobject_cast<QQuickItem*>(o);
        if (item && o->objectName() == name && item->isVisible())
            return item;
    }
    return nullptr;
}

bool SettingsScene::waitShown(const QString& name, bool shownOrNot) const
{
    return waitUntil([&] { return (shown(name) != nullptr) == shownOrNot; });
}

bool SettingsScene::openSettings()
{
    // As the rail's button does (the window's own tests press the button itself).
    QQuickItem* root = nullptr;
    if (!waitUntil([&] { return (root = shown(QStringLiteral("talloApp"))) != nullptr; }))
        return false;
    QMetaObject::invokeMethod(root, "openSettingsPage");
    if (!waitShown(QStringLiteral("budgetField-RUB")))
        return false;
    settle(400); // the page's entry
    return true;
}

bool SettingsScene::press(const QString& name, std::optional<QAccessible::Role> role) const
{
    QAccessibleInterface* iface = nullptr;
    if (!waitUntil([&] { return (iface = tree().one(name, role)) != nullptr; }))
        return false;
    return AccessibleTree::press(iface);
}

void SettingsScene::click(QQuickItem* item) const
{
    // Pressed and released a moment apart, as a hand does: a press and release at the same
    // instant inside a Flickable does not reach a text field.
    const QPoint c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, c);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, c, 30);
    QCoreApplication::processEvents();
}

void SettingsScene::focus(QQuickItem* item) const
{
    item->forceActiveFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void SettingsScene::key(Qt::Key k, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(window_, k, modifiers);
    QCoreApplication::processEvents();
}

void SettingsScene::type(const QString& text) const
{
    for (QChar ch : text)
        QTest::keyClick(window_, ch.toLatin1());
}

int SettingsScene::pageDepth() const
{
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(window_->contentItem(), seen, all);
    for (QObject* o : all)
        if (o->objectName() == QLatin1String("pages"))
            return o->property("depth").toInt();
    return -1;
}

int SettingsScene::sectionIndex() const
{
    QQuickItem* shell = shown(QStringLiteral("appShell"));
    return shell ? shell->property("currentIndex").toInt() : -1;
}

void SettingsScene::settle(int ms) const
{
    QTest::qWait(ms);
}

} // namespace dravik::test
