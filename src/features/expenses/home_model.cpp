/*
 * Builds the home screen's state from the session's nodes. attached() ties the nodes to refresh(),
 * which reads them, computes the day groups, header, budget and upcoming rows, and then publishes
 * the results. The day list goes to a model that diffs itself; the other values are compared with
 * the stored ones and signalled in three groups. Changing the month only writes the selected-month
 * node, and the screen follows through a refresh. Without a session, month changes and deletes do
 * nothing and a refresh publishes nothing.
 */
#include "features/expenses/home_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/budget_controller.h"
#include "core/providers/session.h"
#include "core/providers/upcoming.h"
#include "core/utils/dates.h"
#include "features/expenses/feed_logic.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"
#include "presentation/expense_delete.h"
#include "presentation/expense_variant.h"
#include "presentation/plan_variant.h"
#include "presentation/spoken_names.h"

namespace dravik {

namespace {

QString kindName(UpcomingKind kind)
{
    switch (kind) {
    case UpcomingKind::expense:
        return QStringLiteral("expense");
    case UpcomingKind::recurring:
        return QStringLiteral("recurring");
    case UpcomingKind::plan:
        return QStringLiteral("plan");
    }
    return {};
}

QString kindText(UpcomingKind kind, const AppLocalizations& texts)
{
    switch (kind) {
    case UpcomingKind::expense:
        return texts.upcomingExpense();
    case UpcomingKind::recurring:
        return texts.recurringPayment();
    case UpcomingKind::plan:
        return texts.upcomingPlan();
    }
    return {};
}

// The item's expense goes before its plan for currency, title and amount. With neither, the row
// gets the rouble, an empty title and no amount.
FeedUpcoming upcomingRow(const UpcomingItem& item, const QString& language)
{
    const QString code = item.expense ? item.expense->currency
        : item.plan                   ? item.plan->currency
                                      : QStringLiteral("RUB");
    const Currency currency = currencyFromCode(code);
    const QString title = item.expense ? item.expense->title
        : item.plan                    ? item.plan->title
                                       : QString();
    const std::optional<std::int64_t> amount = item.expense
        ? std::optional(item.expense->amountMinor)
        : item.plan ? std::optional(item.plan->amountMinor)
                    : std::nullopt;
    // An amount of 0 counts as none, so such a row shows the dash.
    const bool hasAmount = amount && *amount != 0;
    const auto day = Dates::parseDay(item.date);
    const QString dateText
        = day ? formatDatePattern(*day, QStringLiteral("d MMM"), language) : item.date;
    const QString amountText = hasAmount ? Money::format(*amount, currency) : QString();
    FeedUpcoming row;
    row.kind = kindName(item.kind);
    row.date = item.date;
    row.dateText = dateText;
    row.title = title;
    row.hasAmount = hasAmount;
    row.amountText = hasAmount ? amountText : QStringLiteral("\u2014");
    row.currency = currencyCode(currency);
    // Takes `amountText`, which is empty without an amount, and not the dash that the row
    // displays.
    row.spokenName = spoken::upcomingRow(
        dateText, kindText(item.kind, appLocalizationsOrEnglish(language)), title, amountText);
    if (item.expense)
        row.expense = expenseToVariant(*item.expense);
    if (item.plan)
        row.plan = planToVariant(*item.plan);
    return row;
}

// Keeps the order of `totals`; `prefix` stands before each formatted sum, as the "~" does for
// undated plans.
QList<FeedAmount> totalsTexts(const CurrencyTotals& totals, const QString& prefix)
{
    QList<FeedAmount> out;
    for (const auto& [currency, sum] : totals)
        out.append({prefix + Money::format(sum, currency), currencyCode(currency)});
    return out;
}

} // namespace

HomeModel::HomeModel(QObject* parent)
    : SessionViewModel(parent)
    , dayModel_(new FeedDaysModel(this))
{
}

HomeModel::HomeModel(Session& session, QObject* parent)
    : HomeModel(parent)
{
    // The session has to be attached first, since refresh() returns early without one.
    attach(session);
    refresh();
}

void HomeModel::componentComplete()
{
    refresh();
}

void HomeModel::attached(Session&)
{
    // These are the nodes refresh() reads. One that it read but that was not listed here would
    // leave its old value on the screen until another node changed.
    refreshOn(monthExpensesProvider);
    refreshOn(upcomingProvider);
    refreshOn(todayProvider);
    refreshOn(selectedMonthProvider);
    refreshOn(monthTotalsProvider);
    refreshOn(budgetProvider);
    refreshOn(undatedPlansTotalsProvider);
}

HomeModel::~HomeModel() = default;

void HomeModel::refresh()
{
    markFresh();
    // The container is used only past this check; without a session the stored values stay as they
    // were.
    if (!session())
        return;
    ProviderContainer& c = *container();
    const Clock& clock = session()->clock();
    const AppLocalizations& texts = this->texts();

    const QString today
        = readOr(c, Dates::today(clock), [](auto& from) { return from.read(todayProvider); });
    // Falls back to the month of `today`, so `today` has to be read first.
    const QDateTime month = readOr(c, Dates::monthStart(QDate::fromString(today, Qt::ISODate)),
        [](auto& from) { return from.read(selectedMonthProvider); });
    const QList<Expense> monthList = lastValue(c, monthExpensesProvider, QList<Expense>());
    const Upcoming upcoming
        = readOr(c, Upcoming(), [](auto& from) { return from.read(upcomingProvider); });
    const CurrencyTotals monthTotals
        = readOr(c, CurrencyTotals(), [](auto& from) { return from.read(monthTotalsProvider); });
    const CurrencyTotals limits = lastValue(c, budgetProvider, CurrencyTotals());
    const CurrencyTotals undated = readOr(
        c, CurrencyTotals(), [](auto& from) { return from.read(undatedPlansTotalsProvider); });

    const QList<Expense> list = feed::feedList(monthList, today);
    const bool empty = feed::isEmpty(list, upcoming.items.size());

    const QString yesterday = Dates::yesterdayKey(clock);
    std::vector<feed::DayGroup> groups = feed::groupByDay(list);
    std::vector<FeedDaysModel::Day> days;
    days.reserve(groups.size());
    for (feed::DayGroup& group : groups) {
        // The label and the totals are computed before the push, which moves the day key and the
        // expenses out of the group.
        QString label = feed::dayLabel(group.day, today, yesterday, texts);
        QList<FeedAmount> totals = totalsTexts(feed::dayTotals(group.expenses), QString());
        days.push_back(
            {std::move(group.day), std::move(label), std::move(totals), std::move(group.expenses)});
    }
    dayModel_->update(std::move(days));

    const QString monthTitle = feed::monthTitle(month.date(), today, texts);
    QList<FeedTotal> headerTotals;
    for (const auto& [currency, sum] : feed::headerTotals(monthTotals))
        headerTotals.append({sum, currencyCode(currency)});
    QList<FeedBudget> budget;
    for (const feed::BudgetLine& line :
        feed::budgetLines(month.date(), today, limits, monthTotals, texts))
        budget.append({line.text, line.over});

    // Undated plans alone are enough to show the card, though they do not count for `empty`: both
    // flags can be true at once.
    const bool upcomingShown = !upcoming.items.isEmpty() || !undated.isEmpty();
    QList<FeedUpcoming> upcomingItems;
    for (const UpcomingItem& item : upcoming.items)
        upcomingItems.append(upcomingRow(item, texts.localeName()));
    QList<FeedAmount> upcomingTotals = totalsTexts(upcoming.totals, QString());
    QList<FeedAmount> undatedTotals = totalsTexts(undated, QStringLiteral("~"));

    // Lists handed to QML as new values rebuild their repeaters: hand them over only when
    // they differ.
    if (empty != empty_) {
        empty_ = empty;
        emit emptyChanged();
    }
    if (monthTitle != monthTitle_ || headerTotals != totals_ || budget != budgetLines_) {
        // The three fields are stored before their one signal, so a handler does not see a new
        // title beside old totals.
        monthTitle_ = monthTitle;
        totals_ = std::move(headerTotals);
        budgetLines_ = std::move(budget);
        emit headerChanged();
    }
    if (upcomingShown != upcomingShown_ || upcomingItems != upcomingItems_
        || upcomingTotals != upcomingTotals_ || undatedTotals != undatedTotals_) {
        upcomingShown_ = upcomingShown;
        upcomingItems_ = std::move(upcomingItems);
        upcomingTotals_ = std::move(upcomingTotals);
        undatedTotals_ = std::move(undatedTotals);
        emit upcomingChanged();
    }
    // Sent on every refresh that has a session, even when none of the groups above differed.
    emit changed();
}

void HomeModel::shiftMonth(int months)
{
    if (!session())
        return;
    ProviderContainer& c = *container();
    const QDate shown = c.read(selectedMonthProvider).date();
    // addMonths keeps the day of the month where it can, and monthStart brings the result back to
    // the first: 31 January plus 1 is the last day of February, stored as 1 February.
    c.controller(selectedMonthProvider).set(Dates::monthStart(shown.addMonths(months)));
}

void HomeModel::previousMonth()
{
    shiftMonth(-1);
}
void HomeModel::nextMonth()
{
    shiftMonth(1);
}

// Changes no row itself: the day cards are updated only in refresh().
void HomeModel::deleteExpense(const QString& id)
{
    if (session())
        deleteExpenseFromFeed(*session(), id);
}

} // namespace dravik
