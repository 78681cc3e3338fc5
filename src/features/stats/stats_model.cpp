/*
 * Keeps the statistics section in step with the session. attached() subscribes to five nodes, and
 * refresh() reads them, has stats::cards() compute the figures, turns these into display texts
 * with statsCardRows() and hands the rows to `cards_` for diffing. The month buttons only write
 * the selected month; the new cards follow from the refresh that this sets off. `loaded_` turns
 * true on the first pass that gets beyond the loading check and is not reset.
 */
#include "features/stats/stats_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/upcoming.h"
#include "core/theme/palette.h"
#include "core/utils/dates.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"
#include "presentation/spoken_names.h"

namespace dravik {

namespace {

// A tag with the id "none" gives "tag:none" and so cannot collide with the untagged group.
QString barKey(const std::optional<QString>& tagId)
{
    // Apart from any tag id, the empty one included.
    return tagId ? QStringLiteral("tag:") + *tagId : QStringLiteral("none");
}

// A bar whose tag id is not in the tag list gets the label and colour of an untagged one but keeps
// its own key, so one card can show several "No tag" bars.
StatsBarRow barRow(const stats::Bar& bar, Currency currency, const AppLocalizations& texts)
{
    StatsBarRow r;
    r.key = barKey(bar.tagId);
    r.label = bar.tag ? bar.tag->name : texts.noTag();
    r.iconKey = bar.tag ? bar.tag->icon : QString();
    r.color = bar.tag ? hexToColor(bar.tag->color) : QColor::fromRgba(colors::muted);
    r.amountText = Money::format(bar.amount, currency);
    r.share = bar.share;
    r.delay = bar.delayMs;
    r.spokenName = spoken::join({r.label, r.amountText});
    return r;
}

} // namespace

QList<StatsCardRow> statsCardRows(
    const QList<stats::Card>& cards, const QString& monthKey, const AppLocalizations& texts)
{
    QList<StatsCardRow> out;
    out.reserve(cards.size());
    for (const stats::Card& card : cards) {
        const QString code = currencyCode(card.currency);
        StatsCardRow r;
        // The month is part of the key so that the same currency in another month counts as a
        // different row.
        r.key = monthKey + u'/' + code;
        r.currency = code;
        r.title = texts.total() + QStringLiteral(" · ") + code;
        r.totalText = Money::format(card.total, card.currency);
        // An empty text stands for nothing planned, a negative amount included, and the spoken
        // name below relies on it.
        r.plannedText = card.planned > 0 ? Money::format(card.planned, card.currency) : QString();
        r.spokenName = spoken::join({r.title, r.totalText,
            r.plannedText.isEmpty() ? QString() : texts.stillPlanned() + u' ' + r.plannedText});
        r.bars.reserve(card.bars.size());
        for (const stats::Bar& bar : card.bars)
            r.bars.push_back(barRow(bar, card.currency, texts));
        out.push_back(std::move(r));
    }
    return out;
}

// The cards model is a child of this object, which deletes it, and the same instance serves
// throughout, as the constant `cards` property requires.
StatsModel::StatsModel(QObject* parent)
    : SessionViewModel(parent)
    , cards_(new StatsCardsModel(this))
{
}

StatsModel::StatsModel(Session& session, QObject* parent)
    : StatsModel(parent)
{
    attach(session);
    // The QML engine calls componentComplete() only on objects it creates, so one made in C++ has
    // to do its first refresh itself.
    refresh();
}

StatsModel::~StatsModel() = default;

void StatsModel::componentComplete()
{
    refresh();
}

void StatsModel::attached(Session&)
{
    refreshOn(selectedMonthProvider);
    refreshOn(monthExpensesProvider);
    refreshOn(tagsProvider);
    refreshOn(todayProvider);
    refreshOn(upcomingProvider);
}

void StatsModel::refresh()
{
    // Comes before the early returns, so a call that ends without new cards marks the model fresh
    // too.
    markFresh();
    if (!session())
        return;
    ProviderContainer& c = *container();
    const AppLocalizations& texts = this->texts();

    // Today is read first because the month's fallback is derived from it.
    const QString today = readOr(
        c, Dates::today(session()->clock()), [](auto& from) { return from.read(todayProvider); });
    const QDateTime month = readOr(c, Dates::monthStart(QDate::fromString(today, Qt::ISODate)),
        [](auto& from) { return from.read(selectedMonthProvider); });
    const QString label = stats::monthLabel(month.date(), textLanguage());
    // Updated ahead of the loading check: after a month change the label can switch at once while
    // the old cards are still on show.
    if (label != monthLabel_) {
        monthLabel_ = label;
        emit monthLabelChanged();
    }

    using Expenses = AsyncValue<QList<Expense>>;
    using Tags = AsyncValue<QList<Tag>>;
    const Expenses expenses = readOr(
        c, Expenses::loading(), [](auto& from) { return from.read(monthExpensesProvider); });
    // Tags that reload with an earlier value do not hold up the cards; only a load without any
    // value does.
    const Tags tags
        = readOr(c, Tags::loading(), [](auto& from) { return from.read(tagsProvider); });
    // While the month's rows load, the cards on show stay: the last value is the month
    // before's, which would enter as this month's cards and then change under the eye. A
    // failed store counts as empty.
    if (expenses.isLoading() || (tags.isLoading() && !tags.hasValue()))
        return;
    const Upcoming upcoming
        = readOr(c, Upcoming(), [](auto& from) { return from.read(upcomingProvider); });

    const QList<stats::Card> cards
        = stats::cards(expenses.valueOr({}), today, upcoming.totals, tags.valueOr({}));
    // Taken before the update, since empty() counts the rows that the update changes.
    const bool wasEmpty = empty();
    cards_->update(statsCardRows(cards, Dates::key(month), texts));
    // The rows are already in place when `loaded` is announced, so a handler finds the first
    // cards. This first pass also announces `empty` whether or not it changed.
    if (!loaded_) {
        loaded_ = true;
        emit loadedChanged();
        emit emptyChanged();
    } else if (empty() != wasEmpty) {
        emit emptyChanged();
    }
    emit changed();
}

void StatsModel::shiftMonth(int months)
{
    if (!session())
        return;
    ProviderContainer& c = *container();
    const QDate shown = c.read(selectedMonthProvider).date();
    // addMonths() carries over the year, so December plus 1 is January of the next one, and
    // monthStart() brings the result to day 1.
    c.controller(selectedMonthProvider).set(Dates::monthStart(shown.addMonths(months)));
}

void StatsModel::previousMonth()
{
    shiftMonth(-1);
}

void StatsModel::nextMonth()
{
    shiftMonth(1);
}

bool StatsModel::sideBySide(double width, int cardCount) const
{
    return stats::layoutFor(width, cardCount).sideBySide;
}

double StatsModel::maxListWidth(double width, int cardCount) const
{
    return stats::layoutFor(width, cardCount).maxWidth;
}

} // namespace dravik
