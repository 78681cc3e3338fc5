#pragma once

#include "core/providers/session_view_model.h"
#include "features/calendar/calendar_logic.h"
#include "features/calendar/calendar_values.h"
#include "features/calendar/day_rows_model.h"
#include "features/calendar/month_shifter.h"
#include "presentation/amount_values.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>

namespace dravik {

class Session;

// What the calendar shows, from the state nodes of the session: the month on show (shared
// with the home feed through selectedMonthProvider) as a grid of cells, and the selected
// day's card. It also keeps the screen's own state: the selected day and the month changes
// by arrows, wheel, trackpad and flings. Node changes recompute it on the next turn of the
// event loop; each group of properties notifies only when it changed.
class CalendarModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The key of day 1 of the month on show: the grid's identity for its transition.
    Q_PROPERTY(QString monthKey READ monthKey NOTIFY gridChanged)
    // "March 2026".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY gridChanged)
    // Monday to Sunday: "MON" ... "SUN".
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY gridChanged)
    // Blanks, then days.
    Q_PROPERTY(QList<dravik::CalendarCell> cells READ cells NOTIFY gridChanged)
    // +1 or -1: the direction of the last month change, for the grid's transition.
    Q_PROPERTY(int direction READ direction NOTIFY gridChanged)
    Q_PROPERTY(bool todayShown READ todayShown NOTIFY todayShownChanged)
    // The day key of the selected day.
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY selectedDayChanged)
    // The selected day's card.
    Q_PROPERTY(int dayNumber READ dayNumber NOTIFY dayChanged)
    // "Today · March".
    Q_PROPERTY(QString dayHeading READ dayHeading NOTIFY dayChanged)
    // The sums of the day's expenses.
    Q_PROPERTY(QList<dravik::FeedAmount> dayTotals READ dayTotals NOTIFY dayChanged)
    // Expenses and the rules of coming payments under the role `expense` (expenseToVariant).
    Q_PROPERTY(dravik::DayRowsModel* dayExpenses READ dayExpenses CONSTANT)
    Q_PROPERTY(dravik::DayRowsModel* dayComing READ dayComing CONSTANT)
    // Plans under the role `plan` (planToVariant).
    Q_PROPERTY(dravik::DayRowsModel* dayPlans READ dayPlans CONSTANT)
    Q_PROPERTY(bool dayEmpty READ dayEmpty NOTIFY dayChanged)

public:
    // Made by QML: follows the session of its engine.
    explicit CalendarModel(QObject* parent = nullptr);
    // Made in C++: follows `session`.
    explicit CalendarModel(Session& session, QObject* parent = nullptr);
    ~CalendarModel() override;

    void componentComplete() override;

    QString monthKey() const { return monthKey_; }
    QString monthTitle() const { return monthTitle_; }
    QStringList weekdays() const { return weekdays_; }
    QList<CalendarCell> cells() const { return cells_; }
    int direction() const { return gridDirection_; }
    bool todayShown() const { return todayShown_; }
    QString selectedDay() const { return selected_; }
    int dayNumber() const { return dayNumber_; }
    QString dayHeading() const { return dayHeading_; }
    QList<FeedAmount> dayTotals() const { return dayTotals_; }
    DayRowsModel* dayExpenses() const { return dayExpenses_; }
    DayRowsModel* dayComing() const { return dayComing_; }
    DayRowsModel* dayPlans() const { return dayPlans_; }
    bool dayEmpty() const { return dayEmpty_; }

    // The arrow buttons.
    Q_INVOKABLE void previousMonth() { shiftMonth(-1); }
    Q_INVOKABLE void nextMonth() { shiftMonth(1); }
    // Today selected and its month shown, without the limit of month changes.
    Q_INVOKABLE void jumpToToday();
    Q_INVOKABLE void selectDay(const QString& key);
    // The arrow keys: the selection `days` on (calendar::movedSelection); a day in another
    // month brings that month on show, as its arrow would, without the wait between changes.
    Q_INVOKABLE void moveSelection(int days);
    // The release velocity of a vertical drag over the grid, downwards positive.
    Q_INVOKABLE void fling(double velocityY);
    // The grid column's width in the side-by-side layout.
    Q_INVOKABLE double gridColumnWidth(double screenWidth) const
    {
        return calendar::gridColumnWidth(screenWidth);
    }
    // A wheel event over the grid (CalendarWheelArea), in Qt's signs.
    void wheel(Qt::ScrollPhase phase, double pixelDeltaY, double angleDeltaY);

    // The monotonic milliseconds the limit of month changes is measured in (tests).
    void setMonotonicClock(std::function<std::int64_t()> clock);

    // Recomputes now instead of on the next turn (tests).
    Q_INVOKABLE void refresh() override;

signals:
    void gridChanged();
    void todayShownChanged();
    void selectedDayChanged();
    void dayChanged();
    // After every recompute.
    void changed();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override { refresh(); }
    void shiftMonth(int step);
    void apply(int step);
    void updateDay();
    void updateTodayShown();

    std::function<std::int64_t()> monotonicMs_;
    calendar::MonthShifter shifter_;
    int gridDirection_ = 1;

    QString selected_;
    QString today_;
    QDate month_;
    calendar::MonthItems items_;

    QString monthKey_;
    QString monthTitle_;
    QStringList weekdays_;
    QList<CalendarCell> cells_;
    bool todayShown_ = false;
    int dayNumber_ = 0;
    QString dayHeading_;
    QList<FeedAmount> dayTotals_;
    // Children of this model.
    DayRowsModel* dayExpenses_;
    DayRowsModel* dayComing_;
    DayRowsModel* dayPlans_;
    bool dayEmpty_ = true;
};

} // namespace dravik
