/*
 * Computes what the calendar shows, without holding any state but a cache of month formatters.
 * groupMonth() sorts expenses, projected payments and wishlist plans into a map by day key, and
 * monthCells() reads that map to build the grid. The other functions choose the selected day and
 * word titles, headings and amounts. Day keys have the form "yyyy-MM-dd", zero-padded, so
 * comparing them as text compares the dates.
 */
#include "features/calendar/calendar_logic.h"

#include "core/db/recurring_expenses.h"
#include "core/utils/dates.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace dravik::calendar {

namespace {

const char* icuLocale(const QString& language)
{
    // Any language but "ru" falls back to English, so the formatter cache holds at most two
    // entries for each thread.
    return language == QLatin1String("ru") ? "ru" : "en";
}

QString fromIcu(const icu::UnicodeString& text)
{
    // Both string types hold UTF-16, so the units are copied as they are. The length is passed
    // because ICU's buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The yMMMM formatter of a locale; building one asks the pattern generator, which is slow,
// and every month change asks again.
const icu::SimpleDateFormat* monthTitleFormat(const char* locale)
{
    // One cache for each thread, so a formatter is never shared between threads and no lock is
    // needed. The map keeps ownership, and the returned pointer lasts as long as the thread. A
    // failure is not stored, so the next call tries again.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> cache;
    auto it = cache.find(locale);
    if (it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale), status));
    if (U_FAILURE(status))
        return nullptr;
    // "yMMMM" names the wanted fields only; the generator returns the locale's own order and
    // wording for them.
    const icu::UnicodeString pattern
        = generator->getBestPattern(icu::UnicodeString("yMMMM"), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icu::Locale(locale), status);
    if (U_FAILURE(status))
        return nullptr;
    // Handed noon UTC of the day, so no zone shift moves it to another month.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    return cache.emplace(locale, std::move(format)).first->second.get();
}

} // namespace

int leadingBlanks(const QDate& month)
{
    // Counts the empty cells before day 1 in a week starting on Monday: a month starting on
    // Wednesday (3) gets 2, one starting on Monday gets 0. The month has to be valid.
    const QDate first(month.year(), month.month(), 1);
    // Qt counts Monday as 1 and Sunday as 7.
    return (first.dayOfWeek() - 1) % 7;
}

int cellCount(const QDate& month)
{
    // The last week is not filled up: 2 blanks and 30 days make 32 cells.
    return leadingBlanks(month) + month.daysInMonth();
}

QString capitalize(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString monthTitle(const QDate& month, const QString& language)
{
    const icu::SimpleDateFormat* format = monthTitleFormat(icuLocale(language));
    if (!format || !month.isValid())
        return {};
    const QDateTime noon(QDate(month.year(), month.month(), 1), QTime(12, 0), Qt::UTC);
    icu::UnicodeString out;
    format->format(static_cast<UDate>(noon.toMSecsSinceEpoch()), out);
    return capitalize(fromIcu(out));
}

QStringList weekdayNames(const QString& language)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale(icuLocale(language)), status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    // Indexed by ICU's day numbers: 1 is Sunday, 7 Saturday.
    const icu::UnicodeString* names = symbols.getWeekdays(
        count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    // Index 0 is unused, so seven names need eight entries.
    if (count < 8)
        return {};
    QStringList out;
    // Monday comes first, matching the columns leadingBlanks() counts. The names belong to
    // `symbols`, so they are copied out before it goes.
    for (int day : {2, 3, 4, 5, 6, 7, 1})
        out.append(fromIcu(names[day]).toUpper());
    return out;
}

const DayItems& MonthItems::day(const QString& key) const
{
    // A day without items shares this empty value, so looking it up adds nothing to the map and
    // the returned reference stays valid.
    static const DayItems none;
    const auto it = days.constFind(key);
    return it == days.constEnd() ? none : *it;
}

MonthItems groupMonth(const QDate& month, const QString& today, const QList<Expense>& monthExpenses,
    const QList<Expense>& rules, const QList<WishlistItem>& wishlist)
{
    MonthItems out;
    const QDateTime start = Dates::monthStart(month);
    const QDateTime end = Dates::monthEnd(month);
    const QString first = Dates::key(start);
    const QString last = Dates::key(end);
    for (const Expense& e : monthExpenses)
        if (e.spentOn >= first && e.spentOn <= last)
            out.days[e.spentOn].expenses.append(e);
    // Payments on today or before are written down as ordinary expenses by then.
    const auto projected
        = projectRecurring(std::vector<Expense>(rules.begin(), rules.end()), start, end);
    for (const ProjectedExpense& p : projected)
        if (p.date > today)
            out.days[p.date].coming.append(p.rule);
    // Plans are not limited to the month: one for another month lies under its own key, which this
    // month's cells do not look up.
    for (const WishlistItem& w : wishlist)
        if (!w.purchased && w.plannedOn)
            out.days[*w.plannedOn].plans.append(w);
    return out;
}

std::vector<std::pair<Currency, std::int64_t>> cellTotals(const DayItems& day)
{
    // Written and coming amounts are added together, each currency by itself with no conversion.
    // The result follows the order of allCurrencies, whatever order the items came in.
    CurrencyTotals sums;
    for (const Expense& e : day.expenses)
        sums.add(e.currency, e.amountMinor);
    for (const Expense& rule : day.coming)
        sums.add(rule.currency, rule.amountMinor);
    std::vector<std::pair<Currency, std::int64_t>> out;
    for (Currency c : allCurrencies)
        if (const auto sum = sums.find(c))
            out.emplace_back(c, *sum);
    return out;
}

CurrencyTotals cardTotals(const DayItems& day)
{
    // Unlike cellTotals(), this leaves coming payments out and sums only what has been written
    // down.
    CurrencyTotals sums;
    for (const Expense& e : day.expenses)
        sums.add(e.currency, e.amountMinor);
    return sums;
}

std::vector<Cell> monthCells(const QDate& month, const QString& today, const MonthItems& items)
{
    const QDate first(month.year(), month.month(), 1);
    // The vector starts with default cells as blanks, which push day 1 into its weekday's column.
    std::vector<Cell> cells(std::size_t(leadingBlanks(first)));
    cells.reserve(std::size_t(cellCount(first)));
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        Cell cell;
        cell.day = d;
        cell.key = Dates::key(QDate(first.year(), first.month(), d));
        cell.today = cell.key == today;
        cell.afterToday = cell.key > today;
        const DayItems& content = items.day(cell.key);
        cell.coming = !content.coming.isEmpty();
        cell.plans = !content.plans.isEmpty();
        cell.totals = cellTotals(content);
        cells.push_back(std::move(cell));
    }
    return cells;
}

bool todayButtonShown(const QDate& shownMonth, const QDate& currentDate, const QString& selected,
    const QString& today)
{
    // Both dates are taken to the start of their month, so different days of one month compare
    // equal. The button hides only when that month is shown and today is selected.
    const bool currentMonth
        = Dates::key(Dates::monthStart(shownMonth)) == Dates::key(Dates::monthStart(currentDate));
    return !(currentMonth && selected == today);
}

QString movedSelection(
    const QString& selected, const QDate& shownMonth, const QString& today, int days)
{
    if (!shownMonth.isValid())
        return {};
    const QDate first(shownMonth.year(), shownMonth.month(), 1);
    const auto inShown = [&first](const std::optional<QDate>& d) {
        return d && d->year() == first.year() && d->month() == first.month();
    };
    const std::optional<QDate> from = Dates::parseDay(selected);
    // A selection outside the shown month is not moved by `days`; it lands on today if that is in
    // the month, else on the 1st.
    if (!inShown(from)) {
        const std::optional<QDate> now = Dates::parseDay(today);
        return Dates::key(inShown(now) ? *now : first);
    }
    // The result may leave the shown month: the 31st of May moved by 1 gives the 1st of June.
    return Dates::key(from->addDays(days));
}

QString dayLabel(const QString& key, const QString& today, const QString& yesterday,
    const AppLocalizations& texts)
{
    if (key == today)
        return texts.today();
    if (key == yesterday)
        return texts.yesterday();
    const auto date = Dates::parseDay(key);
    // A key that is not a date is shown as it stands.
    return date ? capitalize(formatDatePattern(*date, QStringLiteral("EEEE"), texts.localeName()))
                : key;
}

QString dayHeading(const QString& key, const QString& today, const QString& yesterday,
    const AppLocalizations& texts)
{
    const auto date = Dates::parseDay(key);
    // The grid's title names the year; the card names it too for a day of another year.
    const QString month = date ? formatDateOfYear(*date, QStringLiteral("MMMM"),
                              QStringLiteral("MMMM yyyy"), today, texts.localeName())
                               : QString();
    return dayLabel(key, today, yesterday, texts) + QStringLiteral(" \u00B7 ") + month;
}

QString compactWithSign(std::int64_t amountMinor, Currency currency, const QString& language)
{
    const QString number = Money::compact(amountMinor, language);
    // The dollar sign goes directly before the number; other signs follow it after a space.
    return currency == Currency::usd ? currencySymbol(currency) + number
                                     : number + QStringLiteral(" ") + currencySymbol(currency);
}

QString dayInMonth(const QString& selected, const QDate& month, const QString& today)
{
    const QString prefix = Dates::key(month).left(8); // "yyyy-MM-"
    // The prefix alone would accept a key such as "2024-05-99", so the day has to parse too.
    if (selected.startsWith(prefix) && Dates::parseDay(selected))
        return selected;
    if (today.startsWith(prefix))
        return today;
    const auto day = Dates::parseDay(selected);
    const int wanted = day ? day->day() : 1;
    const QDate first(month.year(), month.month(), 1);
    // With neither day in the month, the selected day number is kept but held to the month's
    // length: the 31st of January becomes the 28th or 29th of February. An unreadable selection
    // gives the 1st.
    return Dates::key(QDate(first.year(), first.month(), std::min(wanted, first.daysInMonth())));
}

double gridColumnWidth(double screenWidth)
{
    // The grid takes 56% of the width within fixed bounds: 1200 gives 672, while 2000 would give
    // 1120 and is held to 880.
    return std::clamp(screenWidth * 0.56, 560.0, 880.0);
}

} // namespace dravik::calendar
