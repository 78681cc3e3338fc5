/*
 * Computes what the plans screens show and what their sheets write, as functions of their
 * arguments: the current time, day and id maker are passed in, and nothing is stored here. Items
 * are grouped and totalled by listed priority, and days travel as text keys that are parsed only
 * for display or range checks. The build functions return change sets and leave the writing to the
 * caller.
 */
#include "features/plans/plans_logic.h"

#include "core/db/recurring_expenses.h"
#include "core/utils/dates.h"
#include "core/utils/recurrence.h"
#include "core/utils/text_length.h"
#include "l10n/app_localizations.h"
#include "presentation/amount_input.h"
#include "presentation/date_text.h"

#include <dravik/protocol/limits.h>

#include <QUuid>

#include <algorithm>

namespace dravik::plans {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

// How far ahead a rule's next day is looked for.
constexpr std::int64_t kNextDayHorizonSeconds = 43'200'000; // 500 days

// A key that does not parse is shown as it stands rather than dropped.
QString dayText(const QString& key, const QString& pattern, const QString& language)
{
    const auto day = Dates::parseDay(key);
    return day ? formatDatePattern(*day, pattern, language) : key;
}

// "d MMMM", with the year when it is not the year of `today`.
QString dayOfYear(const QString& key, const QString& today, const QString& language)
{
    const auto day = Dates::parseDay(key);
    return day ? formatDateOfYear(
               *day, QStringLiteral("d MMMM"), QStringLiteral("d MMMM yyyy"), today, language)
               : key;
}

} // namespace

// Clamps while still 64 bits wide, so a huge stored value cannot wrap when narrowed to int: 0
// gives 1, 7 gives 3.
int listedPriority(std::int64_t priority)
{
    return int(std::clamp<std::int64_t>(priority, 1, kPriorities));
}

QString priorityLabel(std::int64_t priority, const AppLocalizations& texts)
{
    switch (listedPriority(priority)) {
    case 1:
        return texts.priorityMust();
    case 3:
        return texts.priorityNice();
    default:
        return texts.priorityShould();
    }
}

int Grouped::openCount() const
{
    int n = 0;
    for (const auto& list : open)
        n += int(list.size());
    return n;
}

Grouped group(const QList<WishlistItem>& items)
{
    Grouped out;
    for (const WishlistItem& w : items) {
        // A purchased item leaves the priority lists whatever its priority. For the others the
        // clamped priority less 1 is within the array: priority 9 lands at index 2.
        if (w.purchased)
            out.purchased.append(w);
        else
            out.open[std::size_t(listedPriority(w.priority) - 1)].append(w);
    }
    return out;
}

// Purchased items are skipped here as well, so a mixed list gives the same totals as its open
// items. Currencies are never added together: 100000 in RUB and 12000 in USD under priority 1 give
// one total with two sums.
QList<PriorityTotal> priorityTotals(const QList<WishlistItem>& open)
{
    std::array<CurrencyTotals, kPriorities> sums;
    for (const WishlistItem& w : open)
        if (!w.purchased && w.amountMinor > 0)
            sums[std::size_t(listedPriority(w.priority) - 1)].add(w.currency, w.amountMinor);
    QList<PriorityTotal> out;
    for (int p = 1; p <= kPriorities; ++p) {
        const CurrencyTotals& s = sums[std::size_t(p - 1)];
        if (s.isEmpty())
            continue;
        PriorityTotal total;
        total.priority = p;
        for (const auto& entry : s)
            total.sums.append(entry);
        out.append(total);
    }
    return out;
}

QString totalsText(const PriorityTotal& total)
{
    QStringList parts;
    for (const auto& [currency, sum] : total.sums)
        parts << Money::format(sum, currency);
    return parts.join(QStringLiteral(" + "));
}

QString amountText(std::int64_t amountMinor)
{
    return amountMinor == 0 ? QString() : amount_input::amountText(amountMinor);
}

// Projects this single rule over the horizon and takes the first result, which relies on the
// occurrences coming in date order. The horizon is longer than a year so that a yearly rule's next
// day can fall inside it.
std::optional<QString> nextDay(const Expense& rule, const QDateTime& now)
{
    const std::vector<Expense> rules{rule};
    const auto occurrences = projectRecurring(rules, now, now.addSecs(kNextDayHorizonSeconds));
    if (occurrences.empty())
        return std::nullopt;
    return occurrences.front().date;
}

// A recurrence that is neither weekly nor yearly reads as monthly. The next day is left out when
// there is none within the horizon, while an end day is still shown.
QString ruleDetails(const Expense& rule, const QDateTime& now, const AppLocalizations& texts)
{
    QStringList parts;
    if (rule.recurrence == recurrence::weekly)
        parts << texts.recurrenceWeekly();
    else if (rule.recurrence == recurrence::yearly)
        parts << texts.recurrenceYearly();
    else
        parts << texts.recurrenceMonthly();
    const QString language = texts.localeName();
    if (const auto next = nextDay(rule, now)) {
        const auto date = Dates::parseDay(*next);
        parts << texts.nextPaymentOn(date
                ? formatDateOfYear(*date, QStringLiteral("d MMMM"), QStringLiteral("d MMMM yyyy"),
                    Dates::key(now.date()), language)
                : *next);
    }
    if (rule.recurrenceUntil)
        parts << texts.paymentsUntil(
            dayText(*rule.recurrenceUntil, QStringLiteral("d MMM yyyy"), language));
    return parts.join(kSeparator);
}

QString wishDetails(const WishlistItem& item, const QString& today, const QString& language)
{
    QStringList parts;
    if (item.plannedOn)
        parts << dayOfYear(*item.plannedOn, today, language);
    if (!item.note.isEmpty())
        parts << item.note;
    return parts.join(kSeparator);
}

QString plannedDayLabel(
    const std::optional<QString>& plannedOn, const QString& today, const AppLocalizations& texts)
{
    if (!plannedOn)
        return texts.dateLabel();
    return dayOfYear(*plannedOn, today, texts.localeName());
}

// With today 2025-03-10, a plan for 2024-12-01 opens on that day and moves the start back to it;
// one for 2036-05-05 moves the end out to it, with the start at 2025-03-09. A missing or
// unreadable day opens at today.
PickerRange plannedDayRange(const std::optional<QString>& plannedOn, const QDate& today)
{
    const QString yesterday = Dates::key(today.addDays(-1));
    const QString last = QStringLiteral("2035-01-01");
    const auto planned = plannedOn ? Dates::parseDay(*plannedOn) : std::nullopt;
    if (!planned)
        return {yesterday, Dates::key(today), last};
    // Day keys compare as text.
    const QString day = Dates::key(*planned);
    // Taking the min and max keeps `initial` between `from` and `to` for every planned day. It
    // works on text because the year comes first in a key, then month and day.
    return {std::min(yesterday, day), day, std::max(last, day)};
}

// `makeId` is called only for a new plan, and only after the title has passed the blank check.
std::optional<WishlistItemsCompanion> buildPlan(const PlanFields& fields,
    const std::optional<WishlistItem>& edit, const std::function<QString()>& makeId,
    std::int64_t nowMs)
{
    // Within the server's lengths, so the row is never refused; the fields stop there too.
    const QString title = cutToCodePoints(fields.title.trimmed(), protocol::kMaxTitleChars);
    if (title.isEmpty())
        return std::nullopt;
    WishlistItemsCompanion c;
    c.id = edit ? edit->id : makeId();
    c.title = title;
    c.note = cutToCodePoints(fields.note.trimmed(), protocol::kMaxNoteChars);
    c.amountMinor = Money::parse(fields.amount).value_or(0);
    c.currency = currencyCode(fields.currency);
    c.priority = fields.priority;
    c.tagId = fields.tagId;
    c.plannedOn = fields.plannedOn;
    // Keeping the flag means that editing a bought plan does not put it back among the open ones.
    c.purchased = edit ? edit->purchased : false;
    c.updatedAtMs = nowMs;
    return c;
}

// The amount is read in the plan's currency, as the sheet offers no other. Both rows get the same
// timestamp, and only the expense gets a new id.
std::optional<Purchase> buildPurchase(const WishlistItem& item, const QString& amount,
    const QString& day, const std::function<QString()>& makeId, std::int64_t nowMs)
{
    const auto paid = Money::parse(amount);
    if (!paid || *paid == 0)
        return std::nullopt;
    Purchase p;
    p.expense.id = makeId();
    p.expense.title = item.title;
    p.expense.note = item.note;
    p.expense.amountMinor = *paid;
    p.expense.currency = item.currency;
    p.expense.tagId = item.tagId;
    p.expense.spentOn = day;
    p.expense.updatedAtMs = nowMs;

    p.item.id = item.id;
    p.item.title = item.title;
    p.item.note = item.note;
    // A plan of 150000 bought for 140000 keeps 150000 while the expense records 140000; a plan
    // without an amount takes 140000.
    p.item.amountMinor = item.amountMinor != 0 ? item.amountMinor : *paid;
    p.item.currency = item.currency;
    p.item.priority = item.priority;
    p.item.tagId = item.tagId;
    p.item.plannedOn = item.plannedOn;
    p.item.purchased = true;
    p.item.updatedAtMs = nowMs;
    return p;
}

// Today is recognised by comparing keys, before any formatting. A day that does not parse is
// returned unchanged.
QString purchaseDayLabel(const QString& day, const QString& today, const AppLocalizations& texts)
{
    const auto date = Dates::parseDay(day);
    if (day == today || !date)
        return day == today ? texts.today() : day;
    return formatDateOfYear(
        *date, QStringLiteral("d MMM"), QStringLiteral("d MMM yyyy"), today, texts.localeName());
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace dravik::plans
