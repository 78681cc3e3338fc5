/*
 * Builds and drives the sign-in screen for the UI tests: a session of fakes pointed at a scripted
 * server, and a real QML window fed with real mouse and key events. Construction goes from session
 * to server address and language, then to the QML engine and the window, and destruction runs the
 * other way. Tests act through click, type and paste, then look at named objects, the model's
 * properties and the window's log. A counter shared with the sign-in override tells how often the
 * first sync ran.
 */
#include "login_scene.h"

#include "app/app_session.h"
#include "core/providers/sign_in.h"
#include "core/providers/store_nodes.h"
#include "core/theme/ui_metrics.h"
#include "support/async.h"
#include "support/language.h"
#include "support/settle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QtTest/QTest>

namespace dravik::test {

namespace {

// The log lives on the window and not on LoginScreen, so it can still be read after closeScreen.
// Results are appended: a callback that ran twice would leave "FF", which a comparison with "F"
// catches.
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
        onFinished: skipped => root.log += skipped ? "S" : "F"
    }
}
)";

// The application's sign-in, but the first sync goes straight to the engine (no event
// stream) and is counted.
class CountingSignIn final : public SignInService {
public:
    CountingSignIn(Ref ref, std::shared_ptr<int> count)
        : ref_(ref)
        , app_(createSignInService(ref))
        , count_(std::move(count))
    {
    }
    QCoro::Task<> requestCode(QString email) override { return app_->requestCode(email); }
    QCoro::Task<> verifyCode(QString email, QString code) override
    {
        return app_->verifyCode(email, code);
    }
    // Counted before the sync starts, so a sync that fails or is still running has been counted
    // too.
    QCoro::Task<> firstSync() override
    {
        ++*count_;
        auto engine = ref_.read(syncEngineProvider);
        co_await engine->syncNow();
    }

private:
    Ref ref_;
    std::shared_ptr<SignInService> app_;
    std::shared_ptr<int> count_;
};

// Depth-first search by objectName that stops at the first match; found must be null on entry, and
// root's own name is not tested. Both trees are walked because a QML item's visual parent need not
// be its QObject parent, so either tree alone can miss items.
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
    // The lambda captures a copy of the shared pointer, not this, so the counter lives as long as
    // a sign-in service that holds it.
    const auto syncs = syncs_;
    session_ = std::make_unique<Session>(services_.services(),
        std::vector<Override>{signInServiceProvider.overrideWith([syncs](Ref& ref) {
            return std::shared_ptr<SignInService>(std::make_shared<CountingSignIn>(ref, syncs));
        })});
    db_ = session_->container().read(dbProvider);
    engine_ = session_->container().read(syncEngineProvider);
    // Waited for before the window exists, so no request from the screen can go out ahead of the
    // scripted address.
    await(engine_->setServerOverride(server_.url()));
    chooseLanguage(*session_, language);

    qml_ = std::make_unique<QQmlApplicationEngine>();
    setMotion(*qml_, false);
    session_->attach(*qml_);
    setupEngine(*qml_);
    QQmlComponent component(qml_.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/login_scene.qml")));
    // Passed as an initial property, so the screen's binding sees the right value from the start
    // and the skip button never appears first and then vanishes.
    QObject* root = component.createWithInitialProperties({{"showSkip", showSkip}});
    if (!root)
        throw std::runtime_error(component.errorString().toStdString());
    window_ = qobject_cast<QQuickWindow*>(root);
    window_->resize(width, height);
    window_->requestActivate();
    // Simulated clicks and keys need a window that is on screen, and layout must have run before
    // positions mean anything.
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the sign-in window was never shown");
}

LoginScene::~LoginScene()
{
    // The window goes first because its QML objects use the engine, and the engine goes before the
    // session attached to it. The scene's own handles on the sync engine and database are let go
    // before the session itself.
    delete window_;
    qml_.reset();
    engine_.reset();
    db_.reset();
    session_.reset();
}

QObject* LoginScene::find(const QString& name) const
{
    QObject* found = nullptr;
    collect(window_, name, found);
    return found;
}

// Gives an invalid QVariant when the model is not found, which reads as 0, false or an empty
// string. A wait for step 0 or for not busy would therefore also end if the model were gone.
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
    // The item's own centre is turned into window coordinates at the moment of the click, so an
    // item that is still moving may be missed; wait for the layout first.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre.toPoint());
    // A person's next action comes after the click has been handled; in the optimised
    // build the test is fast enough to press the next control within the same turn.
    settle(*db_);
}

void LoginScene::type(const QString& field, const QString& text) const
{
    QMetaObject::invokeMethod(find(field), "forceActiveFocus");
    // Keys are sent as Latin-1, so text outside it, such as Cyrillic, cannot be typed this way;
    // use paste for that. The text goes in at the cursor and does not replace what the field holds
    // unless it is selected.
    for (QChar ch : text)
        QTest::keyClick(window_, ch.toLatin1());
}

void LoginScene::paste(const QString& field, const QString& text) const
{
    // Overwrites the clipboard of the running application and does not put the old content back.
    QGuiApplication::clipboard()->setText(text);
    QMetaObject::invokeMethod(find(field), "forceActiveFocus");
    QTest::keySequence(window_, QKeySequence::Paste);
}

void LoginScene::closeScreen()
{
    // Only the screen is deleted. The window, model lookups that find nothing, and log stay
    // usable, and a sign-in under way can run on.
    delete find(QStringLiteral("loginScreen"));
}

} // namespace dravik::test
