#include "calendar_scene.h"

#include "app/app_session.h"
#include "core/providers/app_providers.h"
#include "support/async.h"

#include <QQmlComponent>
#include <QSet>
#include <QWheelEvent>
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

CalendarScene::CalendarScene(int screenWidth, int height)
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
    component.setData(kScene, QUrl(QStringLiteral("qrc:/calendar_scene.qml")));
    QObject* root = component.create();
    if (!root)
        throw std::runtime_error(component.errorString().toStdString());
    window_ = qobject_cast<QQuickWindow*>(root);
    window_->resize(screenWidth + 200, height);
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_))
        throw std::runtime_error("the window was never exposed");
    openCalendar();
    // The shell's rail takes its share: widen the window until the screen has its width.
    window_->resize(window_->width() + screenWidth - int(screen()->width()), height);
    if (!waitUntil([&] { return int(screen()->width()) == screenWidth; }))
        throw std::runtime_error("the calendar never got its width");
    // Built afresh at that width, without what the first layout left behind.
    reopen();
}

CalendarScene::~CalendarScene()
{
    delete window_;
    engine_.reset();
    db_.reset();
    session_.reset();
}

void CalendarScene::openCalendar()
{
    QTest::keyClick(window_, Qt::Key_2, Qt::ControlModifier);
    if (!waitUntil([&] { return model() != nullptr; }))
        throw std::runtime_error("the calendar never showed");
    model()->setMonotonicClock([this] { return monotonicMs; });
    QTest::qWait(400); // the section's entry
}

void CalendarScene::reopen()
{
    QTest::keyClick(window_, Qt::Key_1, Qt::ControlModifier);
    waitUntil([&] { return shown(QStringLiteral("homeScreen")) != nullptr; });
    QTest::qWait(400);
    openCalendar();
}

CalendarModel* CalendarScene::model() const
{
    QQuickItem* s = screen();
    return s ? qobject_cast<CalendarModel*>(s->property("model").value<QObject*>()) : nullptr;
}

QQuickItem* CalendarScene::shown(const QString& name) const
{
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(window_, seen, all);
    for (QObject* o : all) {
        auto* item = qobject_cast<QQuickItem*>(o);
        // In the window: an item a view has let go keeps its name until it is deleted.
        if (item && o->objectName() == name && item->window() == window_ && item->isVisible()
            && item->opacity() > 0)
            return item;
    }
    return nullptr;
}

bool CalendarScene::press(const QString& name, std::optional<QAccessible::Role> role) const
{
    QAccessibleInterface* iface = nullptr;
    if (!waitUntil([&] { return (iface = tree().one(name, role)) != nullptr; }))
        return false;
    return AccessibleTree::press(iface);
}

void CalendarScene::click(QQuickItem* item) const
{
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, {}, c.toPoint());
    QCoreApplication::processEvents();
}

void CalendarScene::drag(QQuickItem* item, int dy, int steps, int stepMs) const
{
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window_, from + QPoint(0, dy * i / steps), stepMs);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, from + QPoint(0, dy), stepMs);
    QCoreApplication::processEvents();
}

void CalendarScene::wheel(
    QQuickItem* item, QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase) const
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent event(at, window_->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
        Qt::NoModifier, phase, false);
    QCoreApplication::sendEvent(window_, &event);
    QCoreApplication::processEvents();
}

ExpensesCompanion expenseOn(const QString& id, const QString& title, std::int64_t amountMinor,
    const QString& day, const QString& currency, const QString& recurrence)
{
    ExpensesCompanion c;
    c.id = id;
    c.title = title;
    c.note = QString();
    c.amountMinor = amountMinor;
    c.currency = currency;
    c.tagId = std::optional<QString>();
    c.spentOn = day;
    c.recurrence = recurrence;
    c.recurrenceUntil = std::optional<QString>();
    return c;
}

} // namespace dravik::test
