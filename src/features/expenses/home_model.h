#pragma once

#include "core/providers/session_view_model.h"
#include "features/expenses/feed_days_model.h"
#include "features/expenses/feed_values.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace dravik {

class Session;

// What the home feed shows, from the state nodes of the session: day cards with
// their labels and totals, the month header, the budget line and the upcoming card. Every
// notified change recomputes it all once, on the next turn of the event loop; the day cards
// are then diffed into `dayModel` and each group of properties notifies only when it changed.
class HomeModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // No feed rows and no upcoming items.
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    // The day cards, newest first, for the list views.
    Q_PROPERTY(dravik::FeedDaysModel* dayModel READ dayModel CONSTANT)
    // "Spent in March".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY headerChanged)
    // The month's totals for the running figures.
    Q_PROPERTY(QList<dravik::FeedTotal> totals READ totals NOTIFY headerChanged)
    Q_PROPERTY(QList<dravik::FeedBudget> budgetLines READ budgetLines NOTIFY headerChanged)
    // Whether the upcoming card is shown at all.
    Q_PROPERTY(bool upcomingShown READ upcomingShown NOTIFY upcomingChanged)
    Q_PROPERTY(QList<dravik::FeedUpcoming> upcomingItems READ upcomingItems NOTIFY upcomingChanged)
    Q_PROPERTY(QList<dravik::FeedAmount> upcomingTotals READ upcomingTotals NOTIFY upcomingChanged)
    // "~" and the amount: the wishlist without a day.
    Q_PROPERTY(QList<dravik::FeedAmount> undatedTotals READ undatedTotals NOTIFY upcomingChanged)

public:
    // Made by QML: follows the session of its engine.
    explicit HomeModel(QObject* parent = nullptr);
    // Made in C++: follows `session`.
    explicit HomeModel(Session& session, QObject* parent = nullptr);
    ~HomeModel() override;

    void componentComplete() override;

    bool empty() const { return empty_; }
    FeedDaysModel* dayModel() const { return dayModel_; }
    QString monthTitle() const { return monthTitle_; }
    QList<FeedTotal> totals() const { return totals_; }
    QList<FeedBudget> budgetLines() const { return budgetLines_; }
    bool upcomingShown() const { return upcomingShown_; }
    QList<FeedUpcoming> upcomingItems() const { return upcomingItems_; }
    QList<FeedAmount> upcomingTotals() const { return upcomingTotals_; }
    QList<FeedAmount> undatedTotals() const { return undatedTotals_; }

    // The month chevrons: day 1 of the month before or after the one on show, no bound.
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // A swipe on a tile: soft delete, not awaited, then a sync is asked for.
    Q_INVOKABLE void deleteExpense(const QString& id);

    // Recomputes now instead of on the next turn (tests).
    Q_INVOKABLE void refresh() override;

signals:
    void emptyChanged();
    void headerChanged();
    void upcomingChanged();
    // After every recompute.
    void changed();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override { refresh(); }
    void shiftMonth(int months);

    bool empty_ = true;
    FeedDaysModel* dayModel_;
    QString monthTitle_;
    QList<FeedTotal> totals_;
    QList<FeedBudget> budgetLines_;
    bool upcomingShown_ = false;
    QList<FeedUpcoming> upcomingItems_;
    QList<FeedAmount> upcomingTotals_;
    QList<FeedAmount> undatedTotals_;
};

} // namespace dravik
