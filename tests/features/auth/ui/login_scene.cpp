#include "login_scene.h"

#include "app/app_session.h"
#include "l10n/texts.h"
#include "core/providers/store_nodes.h"
#include "features/expenses/screen_container.h"
#include "support/async.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QtTest/QTest>

namespace dravik::test {

namespace {

const char* const kScene = R"(
import QtQuick
import Dravik.Theme as Theme
import Dravik.Auth

Window {
    id: root
    visible: true
    color: Theme.Palette.bg
    property string log: ""
    property bool showSkip: true
    LoginScreen {
        anchors.fill: parent
        showSkip: root.showSkip
        completion: function(skipped) { root.log += skipped ? "S" : "F" }
    }
}
)";

// The window's way to ask for a sync, here straight to the engine; counts the calls.
class SyncOnlyBackend final : public AppBackend {
public:
    SyncOnlyBackend(std::shared_ptr<SyncEngine> engine, std::shared_ptr<int> count)
        : engine_(std::move(engine))
        , count_(std::move(count))
    {
    }
    void startSeeding() override { }
    void startUpdateService() override { }
    QCoro::Task<> runMaterializer() override { co_return; }
    QCoro::Task<> syncNow() override
    {
        ++*count_;
        auto engine = engine_;
        co_await engine->syncNow();
    }
    void listenRecurring(std::function<void()>) override { }
    void watchEntry(std::function<void(EntryState)> onChange) override
    {
        onChange(EntryState::login);
    }
    QCoro::Task<> enterHome(bool) override { co_return; }
    void watchLocale(std::function<void(std::optional<QString>)> onChange) override
    {
        onChange(std::nullopt);
    }
    QCoro::Task<> setLocale(std::optional<QString>) override { co_return; }

private:
    std::shared_ptr<SyncEngine> engine_;
    std::shared_ptr<int> count_;
};

void collect(QObject* root, const QString& name, QObject*& found)
{
    if (found)
        return;
    for (QObject* child : root->children()) {
        if (child->objectName() == name) {
            found = child;
            return;
        }
        collect(child, name, found);
    }
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name) {
                found = child;
                return;
            }
            collect(child, name, found);
        }
}

} // namespace

LoginScene::LoginScene(int width, int height, bool showSkip, const QString& language)
{
    db_ = std::make_shared<AppDatabase>(dir_.filePath(QStringLiteral("tallo.sqlite")));
    secrets_ = std::make_shared<MemorySecretStore>();
    engine_ = std::make_shared<SyncEngine>(*db_, *secrets_);
    await(engine_->setServerOverride(server_.url()));
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        dbProvider.overrideWithValue(db_), syncEngineProvider.overrideWithValue(engine_)});
    setScreenContainer(container_.get());
    setAppBackend(std::make_unique<SyncOnlyBackend>(engine_, syncs_));
    Texts::instance()->setLanguage(language);

    qml_ = std::make_unique<QQmlApplicationEngine>();
    setupEngine(*qml_);
    QQmlComponent component(qml_.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/login_scene.qml")));
    QObject* root = component.createWithInitialProperties({{"showSkip", showSkip}});
    if (!root)
        throw std::runtime_error(component.errorString().toStdString());
    window_ = qobject_cast<QQuickWindow*>(root);
    window_->resize(width, height);
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the sign-in window was never shown");
}

LoginScene::~LoginScene()
{
    delete window_;
    qml_.reset();
    resetAppBackend();
    setScreenContainer(nullptr);
    container_.reset();
    engine_.reset();
    db_->close();
    Texts::instance()->setLanguage(QStringLiteral("en"));
}

QObject* LoginScene::find(const QString& name) const
{
    QObject* found = nullptr;
    collect(window_, name, found);
    return found;
}

QVariant LoginScene::model(const char* property) const
{
    QObject* m = find(QStringLiteral("loginModel"));
    return m ? m->property(property) : QVariant();
}

QString LoginScene::log() const
{
    return window_->property("log").toString();
}

void LoginScene::click(const QString& name) const
{
    auto* item = qobject_cast<QQuickItem*>(find(name));
    if (!item)
        throw std::runtime_error("no item " + name.toStdString());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre.toPoint());
    // A person's next action comes after the click has been handled; in the optimised
    // build the test is fast enough to press the next control within the same turn.
    QTest::qWait(50);
}

void LoginScene::type(const QString& field, const QString& text) const
{
    QMetaObject::invokeMethod(find(field), "forceActiveFocus");
    for (QChar ch : text)
        QTest::keyClick(window_, ch.toLatin1());
}

void LoginScene::paste(const QString& field, const QString& text) const
{
    QGuiApplication::clipboard()->setText(text);
    QMetaObject::invokeMethod(find(field), "forceActiveFocus");
    QTest::keySequence(window_, QKeySequence::Paste);
}

void LoginScene::closeScreen()
{
    delete find(QStringLiteral("loginScreen"));
}

} // namespace dravik::test
