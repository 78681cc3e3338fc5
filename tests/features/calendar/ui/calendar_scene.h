#pragma once

#include "core/db/database.h"
#include "core/providers/session.h"
#include "core/utils/fake_clock.h"
#include "features/calendar/calendar_model.h"
#include "support/fake_services.h"
#include "support/shell_scene.h"

#include <QQuickItem>

#include <memory>

namespace dravik::test {

// The application's shell over a session of fakes (a seeded store in a temporary folder, a
// clock standing at Sunday 15 March 2026, midday), opened at the calendar, whose screen is
// given `screenWidth`. The calendar's month changes are timed by `monotonicMs`, which only
// the test moves.
class CalendarScene : public ShellScene {
public:
    explicit CalendarScene(int screenWidth = 800, int height = 860);
    ~CalendarScene();

    AppDatabase& db() { return *db_; }
    CalendarModel* model() const;
    QQuickItem* screen() const { return shown(QStringLiteral("calendarScreen")); }

    // The first item named `name` that is on show in the window, or null. Stricter than the
    // shell scene's: the grid lets go of a month's cells while they fade out, and a cell let
    // go keeps its name until it is deleted.
    QQuickItem* shown(const QString& name) const;
    // A mouse drag from the centre of `item` by `dy` pixels in `steps` moves, `stepMs` apart
    // in the events' own time (from which Qt reckons the release velocity).
    void drag(QQuickItem* item, int dy, int steps, int stepMs) const;
    // A wheel event at the centre of `item`, with Qt's deltas.
    void wheel(QQuickItem* item, QPoint pixelDelta, QPoint angleDelta,
        Qt::ScrollPhase phase = Qt::NoScrollPhase) const;
    // Reopens the calendar section, as a person switching sections does.
    void reopen();

    std::int64_t monotonicMs = 1000000;

private:
    void openCalendar();

    std::shared_ptr<FakeClock> clock_;
    FakeServices services_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
};

// A rouble expense on `day`.
ExpensesCompanion expenseOn(const QString& id, const QString& title, std::int64_t amountMinor,
    const QString& day, const QString& currency = QStringLiteral("RUB"),
    const QString& recurrence = QStringLiteral("none"));
// A rouble plan of priority 2 for `day`, not bought.
WishlistItemsCompanion planOn(
    const QString& id, const QString& title, std::int64_t amountMinor, const QString& day);

} // namespace dravik::test
