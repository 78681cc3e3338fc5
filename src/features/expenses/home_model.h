#pragma once

#include "core/state/state_scope.h"
#include "features/expenses/feed_days_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace dravik {

class Session;

// What the home feed shows, from the state nodes of the session: day cards with
// their labels and totals, the month header, the budget line and the upcoming card. Every
// notified change recomputes it all once, on the next turn of the event loop; the day cards
// are then diffed into `dayModel` and each group of properties notifies only when it changed.
class HomeModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "en" or "ru": the language of the labels and dates.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // No feed rows and no upcoming items.
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    // The day cards, newest first, for the list views.
    Q_PROPERTY(dravik::FeedDaysModel* dayModel READ dayModel CONSTANT)
    // "Spent in March".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY headerChanged)
    // [{amountMinor, currency ("RUB"/"USD")}] for the animated totals.
    Q_PROPERTY(QVariantList totals READ totals NOTIFY headerChanged)
    // [{text, over}].
    Q_PROPERTY(QVariantList budgetLines READ budgetLines NOTIFY headerChanged)
    // Whether the upcoming card is shown at all.
    Q_PROPERTY(bool upcomingShown READ upcomingShown NOTIFY upcomingChanged)
    // [{kind ("expense"/"recurring"/"plan"), dateText, title, amountText, currency,
    //   hasAmount, spokenName, expense (map or null), plan (map or null)}].
    Q_PROPERTY(QVariantList upcomingItems READ upcomingItems NOTIFY upcomingChanged)
    // [{text, currency}].
    Q_PROPERTY(QVariantList upcomingTotals READ upcomingTotals NOTIFY upcomingChanged)
    // [{text}]: "~" and the amount.
    Q_PROPERTY(QVariantList undatedTotals READ undatedTotals NOTIFY upcomingChanged)

public:
    // Made by QML: follows the session of its engine.
    explicit HomeModel(QObject* parent = nullptr);
    // Made in C++: follows `session`.
    explicit HomeModel(Session& session, QObject* parent = nullptr);
    ~HomeModel() override;

    void classBegin() override;
    void componentComplete() override;

    QString language() const { return language_; }
    void setLanguage(const QString& code);

    bool empty() const { return empty_; }
    FeedDaysModel* dayModel() const { return dayModel_; }
    QString monthTitle() const { return monthTitle_; }
    QVariantList totals() const { return totals_; }
    QVariantList budgetLines() const { return budgetLines_; }
    bool upcomingShown() const { return upcomingShown_; }
    QVariantList upcomingItems() const { return upcomingItems_; }
    QVariantList upcomingTotals() const { return upcomingTotals_; }
    QVariantList undatedTotals() const { return undatedTotals_; }

    // The month chevrons: day 1 of the month before or after the one on show, no bound.
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // A swipe on a tile: soft delete, not awaited, then a sync is asked for.
    Q_INVOKABLE void deleteExpense(const QString& id);

    // Recomputes now instead of on the next turn (tests).
    Q_INVOKABLE void refresh();

signals:
    void languageChanged();
    void emptyChanged();
    void headerChanged();
    void upcomingChanged();
    // After every recompute.
    void changed();

private:
    void attach(Session& session);
    void scheduleRefresh();
    void shiftMonth(int months);

    QPointer<Session> session_;
    QString language_ = QStringLiteral("en");
    bool refreshQueued_ = false;

    bool empty_ = true;
    FeedDaysModel* dayModel_;
    QString monthTitle_;
    QVariantList totals_;
    QVariantList budgetLines_;
    bool upcomingShown_ = false;
    QVariantList upcomingItems_;
    QVariantList upcomingTotals_;
    QVariantList undatedTotals_;
    // Last: its subscriptions close before anything they call goes.
    StateScope scope_;
};

// Deletes an expense the way a swipe does: soft delete as background work of the session,
// then a sync asked for. `onFailed` runs when the store refuses the delete (the row stays, so
// its tile returns).
void deleteExpenseFromFeed(
    Session& session, const QString& id, std::function<void()> onFailed = {});

} // namespace dravik
