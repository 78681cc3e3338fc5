/*
 * Turns the session's state nodes into the month grid and the selected day's card, and turns input
 * into writes of selectedMonthProvider. refresh() reads the nodes, settles the selection, groups
 * the month into items_ and builds the cells, then has updateTodayShown() and updateDay() work
 * from the stored month_, today_ and items_. Buttons, wheel and flings pass through shifter_ to
 * apply(), which writes only the month node; the grid follows with the refresh that this write
 * brings. Methods that change both selection and month set selected_ first, because refresh()
 * derives the day it keeps from it.
 */
#include "features/calendar/calendar_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"
#include "presentation/expense_variant.h"
#include "presentation/plan_variant.h"
#include "presentation/spoken_names.h"

#include <QMetaObject>

#include <chrono>

namespace dravik {

namespace {

std::int64_t steadyMs()
{
    using namespace std::chrono;
    // The origin of this clock is arbitrary, so only differences between two readings mean
    // anything; it doesn't jump when the wall clock is set.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CalendarCell shownCell(const calendar::Cell& cell, const AppLocalizations& texts)
{
    if (cell.day == 0)
        return {};
    QList<FeedAmount> lines;
    QStringList spokenParts;
    const auto date = Dates::parseDay(cell.key);
    spokenParts << (date
            ? formatDatePattern(*date, QStringLiteral("d MMMM, EEEE"), texts.localeName())
            : cell.key);
    QStringList signedLines;
    // Each sum is written three ways: compact beside its currency code, compact with the sign, and
    // in full for the spoken name.
    for (const auto& [currency, sum] : cell.totals) {
        lines.append({Money::compact(sum, texts.localeName()), currencyCode(currency)});
        signedLines.append(calendar::compactWithSign(sum, currency, texts.localeName()));
        spokenParts << Money::format(sum, currency);
    }
    if (cell.coming)
        spokenParts << texts.recurringPayments();
    if (cell.plans)
        spokenParts << texts.plans();
    CalendarCell shown;
    shown.day = cell.day;
    shown.key = cell.key;
    shown.today = cell.today;
    shown.afterToday = cell.afterToday;
    shown.coming = cell.coming;
    shown.plans = cell.plans;
    shown.hasContent = cell.hasContent();
    shown.lines = std::move(lines);
    shown.signedLines = std::move(signedLines);
    shown.spokenName = spoken::join(spokenParts);
    return shown;
}

} // namespace

CalendarModel::CalendarModel(QObject* parent)
    : SessionViewModel(parent)
    , monotonicMs_(steadyMs)
    , dayExpenses_(new DayRowsModel("expense", this))
    , dayComing_(new DayRowsModel("expense", this))
    , dayPlans_(new DayRowsModel("plan", this))
{
}

// Delegating creates the three row models first; refresh() ends in updateDay(), which dereferences
// them.
CalendarModel::CalendarModel(Session& session, QObject* parent)
    : CalendarModel(parent)
{
    attach(session);
    refresh();
}

CalendarModel::~CalendarModel() = default;

void CalendarModel::componentComplete()
{
    refresh();
}

void CalendarModel::attached(Session& session)
{
    // The selection needs a day before the first refresh, which passes it to dayInMonth().
    selected_ = Dates::today(session.clock());
    refreshOn(selectedMonthProvider);
    refreshOn(monthExpensesProvider);
    refreshOn(recurringProvider);
    refreshOn(wishlistProvider);
    refreshOn(todayProvider);
}

void CalendarModel::setMonotonicClock(std::function<std::int64_t()> clock)
{
    // Must be callable: shiftMonth(), wheel() and fling() call it without a check.
    monotonicMs_ = std::move(clock);
}

void CalendarModel::refresh()
{
    markFresh();
    if (!session())
        return;
    ProviderContainer& c = *container();
    const Clock& clock = session()->clock();
    const AppLocalizations& texts = this->texts();

    today_ = readOr(c, Dates::today(clock), [](auto& from) { return from.read(todayProvider); });
    const QDate month = readOr(c, Dates::monthStart(clock.now().date()), [](auto& from) {
        return from.read(selectedMonthProvider);
    }).date();
    const QList<Expense> monthList = lastValue(c, monthExpensesProvider, QList<Expense>());
    const QList<Expense> rules = lastValue(c, recurringProvider, QList<Expense>());
    const QList<WishlistItem> wishlist = lastValue(c, wishlistProvider, QList<WishlistItem>());

    // A month changed by the arrows, the wheel or the feed brings the selection with it.
    const QString kept = calendar::dayInMonth(selected_, month, today_);
    // Noted here but signalled only after the grid's fields are stored, so a listener that reads
    // the cells finds the month the new day belongs to. With 31 March selected and April 2026
    // brought on show, kept is 30 April, unless today lies in April.
    const bool selectionMoved = kept != selected_;
    selected_ = kept;

    // Kept as a member so that selectDay() can fill the card without reading the nodes or grouping
    // again.
    items_ = calendar::groupMonth(month, today_, monthList, rules, wishlist);
    QList<CalendarCell> cells;
    for (const calendar::Cell& cell : calendar::monthCells(month, today_, items_))
        cells.append(shownCell(cell, texts));
    const QString monthKey = Dates::key(month);
    const QString title = calendar::monthTitle(month, textLanguage());
    const QStringList weekdays = calendar::weekdayNames(textLanguage());
    // Has to be stored before updateTodayShown(), which compares it with the current date.
    month_ = month;

    // A new list rebuilds the grid's cells: hand it over only when it differs.
    if (monthKey != monthKey_ || title != monthTitle_ || weekdays != weekdays_ || cells != cells_) {
        // The direction is taken over only with a new month; a refresh for a changed expense or
        // language leaves the last one in place.
        if (monthKey != monthKey_)
            gridDirection_ = shifter_.direction();
        monthKey_ = monthKey;
        monthTitle_ = title;
        weekdays_ = weekdays;
        cells_ = std::move(cells);
        emit gridChanged();
    }
    if (selectionMoved)
        emit selectedDayChanged();
    // Both run even when the grid stayed the same, since each compares its own values before it
    // signals.
    updateTodayShown();
    updateDay();
    emit changed();
}

void CalendarModel::updateTodayShown()
{
    if (!session())
        return;
    const bool shown
        = calendar::todayButtonShown(month_, session()->clock().now().date(), selected_, today_);
    if (shown != todayShown_) {
        todayShown_ = shown;
        emit todayShownChanged();
    }
}

void CalendarModel::updateDay()
{
    if (!session())
        return;
    const AppLocalizations& texts = this->texts();
    const calendar::DayItems& day = items_.day(selected_);
    const auto date = Dates::parseDay(selected_);
    // A selection that doesn't parse as a day gives the number 0.
    const int number = date ? date->day() : 0;
    const QString heading
        = calendar::dayHeading(selected_, today_, Dates::yesterdayKey(session()->clock()), texts);
    QList<FeedAmount> totals;
    for (const auto& [currency, sum] : calendar::cardTotals(day))
        totals.append({Money::format(sum, currency), currencyCode(currency)});
    QList<QVariantMap> expenses;
    for (const Expense& e : day.expenses)
        expenses.append(expenseToVariant(e));
    QList<QVariantMap> coming;
    for (const Expense& rule : day.coming)
        coming.append(expenseToVariant(rule));
    QList<QVariantMap> plans;
    for (const WishlistItem& w : day.plans)
        plans.append(planToVariant(w));

    // The rows reset themselves, and only when they differ.
    bool rowsChanged = dayExpenses_->update(std::move(expenses));
    // update() stands left of the || so that it runs every time; the other way round, a change in
    // the expenses would short-circuit it and leave the old rows here.
    rowsChanged = dayComing_->update(std::move(coming)) || rowsChanged;
    rowsChanged = dayPlans_->update(std::move(plans)) || rowsChanged;
    // dayEmpty_ needs no comparison of its own: it depends only on whether the three lists are
    // empty, so it can't change without rowsChanged.
    if (rowsChanged || number != dayNumber_ || heading != dayHeading_ || totals != dayTotals_) {
        dayNumber_ = number;
        dayHeading_ = heading;
        dayTotals_ = std::move(totals);
        dayEmpty_ = day.isEmpty();
        emit dayChanged();
    }
}

void CalendarModel::selectDay(const QString& key)
{
    // Choosing the same day again, or a key that isn't a day, changes nothing and sends no signal.
    if (key == selected_ || !Dates::parseDay(key))
        return;
    selected_ = key;
    emit selectedDayChanged();
    updateTodayShown();
    updateDay();
}

void CalendarModel::moveSelection(int days)
{
    if (!session())
        return;
    const QString next = calendar::movedSelection(selected_, month_, today_, days);
    const auto date = Dates::parseDay(next);
    if (!date)
        return;
    // Both sides are reduced to day 1 so that only year and month count. Seven days on from 28
    // March 2026 is 4 April, so first is 1 April, which differs from 1 March and is later: the
    // step is +1.
    const QDate first(date->year(), date->month(), 1);
    if (first == QDate(month_.year(), month_.month(), 1)) {
        selectDay(next);
        return;
    }
    shifter_.steppedTo(first > month_ ? 1 : -1);
    // Set before the month is written, so the refresh finds 4 April inside the new month and keeps
    // it. With 28 March still selected it would settle on 28 April, or on today if that lies in
    // April. The card is left to that refresh.
    selected_ = next;
    emit selectedDayChanged();
    session()->container().controller(selectedMonthProvider).set(Dates::monthStart(first));
}

void CalendarModel::jumpToToday()
{
    if (!session())
        return;
    const Clock& clock = session()->clock();
    // Comes before the month write, because refresh() asks the shifter for the direction once the
    // month key differs.
    shifter_.jumpedToToday();
    const QString today = Dates::today(clock);
    if (today != selected_) {
        selected_ = today;
        emit selectedDayChanged();
    }
    session()->container().controller(selectedMonthProvider).set(Dates::monthStart(clock.now()));
    // Selecting today within the month on show changes no node: show it now.
    updateTodayShown();
    updateDay();
}

void CalendarModel::shiftMonth(int step)
{
    // The shifter gets the current time with each request and answers with the months to move; 0
    // means none.
    apply(shifter_.shift(step, monotonicMs_()));
}

void CalendarModel::wheel(Qt::ScrollPhase phase, double pixelDeltaY, double angleDeltaY)
{
    apply(shifter_.wheel(phase, pixelDeltaY, angleDeltaY, monotonicMs_()));
}

void CalendarModel::fling(double velocityY)
{
    apply(shifter_.fling(velocityY, monotonicMs_()));
}

void CalendarModel::apply(int step)
{
    if (step == 0 || !session())
        return;
    ProviderContainer& c = session()->container();
    // Read from the node rather than month_, which only refresh() updates: two steps of +1 from
    // March before the next refresh reach May, not April.
    const QDate shown = c.read(selectedMonthProvider).date();
    // addMonths() shortens a day the target month lacks (31 January to 28 February), so the step
    // starts from day 1.
    const QDate first(shown.year(), shown.month(), 1);
    c.controller(selectedMonthProvider).set(Dates::monthStart(first.addMonths(step)));
}

} // namespace dravik
