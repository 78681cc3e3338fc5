#include "plans_scene.h"

#include "app/app_session.h"
#include "support/async.h"

#include <QQmlComponent>
#include <QSet>
#include <QtTest/QTest>

namespace dravik::test {

const QString PlansScene::kToday = QStringLiteral("2026-03-15");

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

std::shared_ptr<FakeClock> fixedClock()
{
    auto clock = std::make_shared<FakeClock>();
    clock->setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    return clock;
}

} // namespace

PlansScene::PlansScene(int width, int height)
    : clock_(fixedClock())
    , services_(clock_)
{
    session_ = std::make_unique<Session>(services_.services());
    db_ = session_->container().read(dbProvider);
    await(db_->seedIfEmpty());

    engine_ = std::make_unique<QQmlApplicationEngine>();
    session_->attach(*engine_);
    setupEngine(*engine_);
    QQmlComponent component(engine_.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/plans_scene.qml")));
    QObject* root = component.create();
    if (!root)
        throw std::runtime_error(component.errorString().toStdString());
    window_ = qobject_cast<QQuickWindow*>(root);
    window_->resize(width, height);
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the window was never exposed");
    showSection(2);
}

PlansScene::~PlansScene()
{
    delete window_;
    engine_.reset();
    db_.reset();
    session_.reset();
}

void PlansScene::showSection(int index)
{
    QTest::keyClick(window_, Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
    const QString name = index == 2 ? QStringLiteral("wishlistScreen") : QStringLiteral("homeScreen");
    waitUntil([&] { return shown(name) != nullptr; });
    QTest::qWait(400); // the section's entry
}

QQuickItem* PlansScene::shown(const QString& name) const
{
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(window_, seen, all);
    for (QObject* o : all) {
        auto* item = qobject_cast<QQuickItem*>(o);
        if (item && o->objectName() == name && item->isVisible())
            return item;
    }
    return nullptr;
}

bool PlansScene::press(const QString& name, std::optional<QAccessible::Role> role) const
{
    QAccessibleInterface* iface = nullptr;
    if (!waitUntil([&] { return (iface = tree().one(name, role)) != nullptr; }))
        return false;
    return AccessibleTree::press(iface);
}

void PlansScene::click(QQuickItem* item) const
{
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, {}, c.toPoint());
    QCoreApplication::processEvents();
}

void PlansScene::type(const QString& text) const
{
    for (QChar ch : text)
        QTest::keyClick(window_, ch.toLatin1());
}

QObject* PlansScene::sheet(const QString& name) const
{
    QQuickItem* form = nullptr;
    if (!waitUntil([&] { return (form = shown(name)) != nullptr; }))
        return nullptr;
    QTest::qWait(300); // the sheet's entry and its first focus
    return form->property("model").value<QObject*>();
}

bool PlansScene::sheetsClosed() const
{
    // The sheet is a popup, not an item.
    return waitUntil([&] {
        QSet<QObject*> seen;
        QList<QObject*> all;
        collect(window_, seen, all);
        for (QObject* o : all)
            if (o->objectName() == QLatin1String("appSheet"))
                return false;
        return true;
    });
}

WishlistItemsCompanion plan(const QString& id, const QString& title, std::int64_t amountMinor,
    std::int64_t priority, bool purchased)
{
    WishlistItemsCompanion c;
    c.id = id;
    c.title = title;
    c.note = QString();
    c.amountMinor = amountMinor;
    c.currency = QStringLiteral("RUB");
    c.priority = priority;
    c.tagId = std::optional<QString>();
    c.plannedOn = std::optional<QString>();
    c.purchased = purchased;
    return c;
}

} // namespace dravik::test
