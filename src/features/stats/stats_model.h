#pragma once

#include "core/providers/session_view_model.h"
#include "features/stats/stats_logic.h"
#include "features/stats/stats_rows_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class AppLocalizations;
class Session;

// What the statistics section shows, from the selected month, its expenses, the tags, today
// and what is still to come: the month's label, and one card per currency with its bars.
// Every notified change recomputes it once, on the next turn of the event loop; the cards
// are diffed into `cards`, keyed by month and currency, so a new month's cards enter afresh
// while a change within the month updates the cards on show.
class StatsModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The selected month's abbreviated name, "Mar" / "мар.".
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY monthLabelChanged)
    // The month's expenses have arrived at least once (before that nothing is shown).
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    // No card: the empty state.
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    Q_PROPERTY(dravik::StatsCardsModel* cards READ cards CONSTANT)

public:
    // Made by QML: follows the session of its engine.
    explicit StatsModel(QObject* parent = nullptr);
    // Made in C++: follows `session`.
    explicit StatsModel(Session& session, QObject* parent = nullptr);
    ~StatsModel() override;

    void componentComplete() override;
    QString monthLabel() const { return monthLabel_; }
    bool loaded() const { return loaded_; }
    bool empty() const { return cards_->count() == 0; }
    StatsCardsModel* cards() const { return cards_; }

    // The month chevrons: day 1 of the month before or after the one on show, no bound.
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    // The layout of `cardCount` cards at `width` (see stats::layoutFor); both are arguments
    // so that a binding follows either.
    Q_INVOKABLE bool sideBySide(double width, int cardCount) const;
    Q_INVOKABLE double maxListWidth(double width, int cardCount) const;

    // Recomputes now instead of on the next turn (tests).
    Q_INVOKABLE void refresh() override;

signals:
    void monthLabelChanged();
    void loadedChanged();
    void emptyChanged();
    // After every recompute.
    void changed();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override { refresh(); }
    void shiftMonth(int months);

    QString monthLabel_;
    bool loaded_ = false;
    StatsCardsModel* cards_;
};

// The rows of `cards` for the month starting on `monthKey`, in the language of `texts`.
QList<StatsCardRow> statsCardRows(
    const QList<stats::Card>& cards, const QString& monthKey, const AppLocalizations& texts);

} // namespace dravik
