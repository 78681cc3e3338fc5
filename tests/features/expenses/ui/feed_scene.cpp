#include "feed_scene.h"

#include "app/app_session.h"
#include "support/async.h"

#include <QQmlComponent>
#include <QtTest/QTest>

namespace dravik::test {

namespace {

const char* const kScene = R"(
import QtQuick
import Dravik
import Dravik.Theme as Theme

Window {
    visible: true
    color: Theme.Palette.bg
    AppShell { anchors.fill: parent }
}
)";

void collect(QObject* root, const QString& name, QList<QObject*>& out)
{
    for (QObject* child : root->children()) {
        if (child->objectName() == name)
            out.append(child);
        collect(child, name, out);
    }
    // Items reach their visual children also through childItems (popups, delegates).
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != root) {
                if (child->objectName() == name)
                    out.append(child);
                collect(child, name, out);
            }
}

} // namespace

FeedScene::FeedScene(int width, int height, std::shared_ptr<Clock> clock)
    : services_(std::move(clock))
{
    session_ = std::make_unique<Session>(services_.services());
    db_ = session_->container().read(dbProvider);
    await(db_->seedIfEmpty());

    engine_ = std::make_unique<QQmlApplicationEngine>();
    session_->attach(*engine_);
    setupEngine(*engine_);
    QQmlComponent component(engine_.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/feed_scene.qml")));
    QObject* root = component.create();
    if (!root)
        throw std::runtime_error(component.errorString().toStdString());
    window_ = qobject_cast<QQuickWindow*>(root);
    window_->resize(width, height);
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the feed window was never exposed");
}

FeedScene::~FeedScene()
{
    delete window_;
    engine_.reset();
    db_.reset();
    session_.reset();
}

QList<QObject*> FeedScene::findAll(const QString& name) const
{
    QList<QObject*> out;
    collect(window_, name, out);
    QList<QObject*> unique;
    for (QObject* o : out)
        if (!unique.contains(o))
            unique.append(o);
    return unique;
}

QObject* FeedScene::find(const QString& name, const char* key, const QVariant& value) const
{
    for (QObject* o : findAll(name))
        if (!key || o->property(key) == value)
            return o;
    return nullptr;
}

void typeText(QWindow* window, const QString& text)
{
    for (QChar ch : text)
        QTest::keyClick(window, ch.toLatin1());
}

void FeedScene::focus(QObject* item) const
{
    QMetaObject::invokeMethod(item, "forceActiveFocus");
}

} // namespace dravik::test
