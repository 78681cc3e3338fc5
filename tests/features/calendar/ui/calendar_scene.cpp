/*
 * Brings up the application's shell over a session of fakes and drives its calendar with synthetic
 * keys, mouse and wheel. Construction seeds the store, opens the shell and the calendar, fits the
 * window to the wanted width and then opens the section again; a calendar that never shows,
 * settles or gets its width throws std::runtime_error. Tests find items by object name: model()
 * reads a property of the screen that shown() finds, so it is null while the calendar is not on
 * show.
 */
#include "calendar_scene.h"

#include "core/providers/app_providers.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QtTest/QTest>

namespace dravik::test {

namespace {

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
    openShell(*session_, QSize(screenWidth + 200, height));
    // The screen's width can be read once the calendar is open, so this comes before the resize.
    // With 800 wanted, a window of 1000 and a screen of 700, the window goes to 1000 + 800 - 700 =
    // 1100.
    openCalendar();
    // The shell's rail takes its share: widen the window until the screen has its width.
    window()->resize(window()->width() + screenWidth - int(screen()->width()), height);
    if (!waitUntil([&] { return int(screen()->width()) == screenWidth; }))
        throw std::runtime_error("the calendar never got its width");
    // Built afresh at that width, without what the first layout left behind.
    reopen();
}

CalendarScene::~CalendarScene()
{
    // The base class is destroyed after this class's members, so the window is closed here, while
    // the session it was opened over still exists.
    closeWindow();
    db_.reset();
    session_.reset();
}

void CalendarScene::openCalendar()
{
    QTest::keyClick(window(), Qt::Key_2, Qt::ControlModifier);
    if (!waitUntil([&] { return model() != nullptr; }))
        throw std::runtime_error("the calendar never showed");
    // Set at every opening, since the model is looked up afresh. The lambda reads the member at
    // each call, so a test moves time by assigning to it.
    model()->setMonotonicClock([this] { return monotonicMs; });
    if (!waitAllStill()) // the section's entry
        throw std::runtime_error("the calendar never came to rest");
}

void CalendarScene::reopen()
{
    QTest::keyClick(window(), Qt::Key_1, Qt::ControlModifier);
    waitUntil([&] { return shown(QStringLiteral("homeScreen")) != nullptr; });
    if (!waitAllStill())
        throw std::runtime_error("the feed never came to rest");
    openCalendar();
}

CalendarModel* CalendarScene::model() const
{
    QQuickItem* s = screen();
    return s ? qobject_cast<CalendarModel*>(s->property("model").value<QObject*>()) : nullptr;
}

QQuickItem* CalendarScene::shown(const QString& name) const
{
    for (QQuickItem* item : shownAll(name))
        if (item->window() == window() && item->opacity() > 0)
            return item;
    return nullptr;
}

void CalendarScene::drag(QQuickItem* item, int dy, int steps, int stepMs) const
{
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    // Multiplying before dividing keeps rounding from adding up: a dy of 100 in 3 steps goes to
    // 33, 66 and exactly 100, where the button is released.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window(), from + QPoint(0, dy * i / steps), stepMs);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(0, dy), stepMs);
    QCoreApplication::processEvents();
}

void CalendarScene::wheel(
    QQuickItem* item, QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase) const
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent event(at, window()->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
        Qt::NoModifier, phase, false);
    QCoreApplication::sendEvent(window(), &event);
    QCoreApplication::processEvents();
}

ExpensesCompanion expenseOn(const QString& id, const QString& title, std::int64_t amountMinor,
    const QString& day, const QString& currency, const QString& recurrence)
{
    ExpensesCompanion c;
    c.id = id;
    c.title = title;
    c.note = QString();
    // Hundredths of the currency: 90000 is 900 roubles.
    c.amountMinor = amountMinor;
    c.currency = currency;
    c.tagId = std::optional<QString>();
    c.spentOn = day;
    c.recurrence = recurrence;
    c.recurrenceUntil = std::optional<QString>();
    return c;
}

WishlistItemsCompanion planOn(
    const QString& id, const QString& title, std::int64_t amountMinor, const QString& day)
{
    WishlistItemsCompanion c;
    c.id = id;
    c.title = title;
    c.amountMinor = amountMinor;
    c.currency = QStringLiteral("RUB");
    c.note = QString();
    c.priority = std::int64_t(2);
    c.tagId = std::optional<QString>();
    c.purchased = false;
    c.plannedOn = std::optional<QString>(day);
    return c;
}

} // namespace dravik::test
