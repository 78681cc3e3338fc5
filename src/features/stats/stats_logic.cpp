/*
 * Turns a month's expenses into the cards and bars of the statistics section. cards() first drops
 * expenses dated after today, then card() runs per currency: it groups by tag, adds the group sums
 * to a total and derives each bar's share from that total. Nothing is kept between calls. Amounts
 * stay whole minor units until a share is computed.
 */
#include "features/stats/stats_logic.h"

#include "core/theme/ui_metrics.h"
#include "presentation/date_text.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace dravik::stats {

namespace {

// Amounts come from other devices unchecked: a sum stops at the ends of its range instead of
// wrapping round.
std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out))
        return out;
    // Only two numbers of the same sign can overflow, so the sign of `b` tells which end was
    // passed: the maximum plus 1 stays the maximum, the minimum plus -1 the minimum.
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

} // namespace

QList<TagGroup> groupByTag(const QList<Expense>& spent, Currency currency)
{
    const QString code = currencyCode(currency);
    QList<TagGroup> groups;
    // Group index by tag id; the untagged group has its own slot.
    QHash<QString, qsizetype> byTag;
    qsizetype untagged = -1;
    // For example, 300 for tag A, 500 untagged and 400 for tag A give group 0 with 700 and group 1
    // with 500.
    for (const Expense& e : spent) {
        if (e.currency != code)
            continue;
        // Points at the slot that holds the group's index, in the hash or in `untagged`, so both
        // kinds share the steps below. A slot of -1 has no group yet. The pointer stays valid
        // because the hash is not changed again before its last use.
        qsizetype* at = nullptr;
        if (e.tagId) {
            auto found = byTag.find(*e.tagId);
            if (found == byTag.end())
                found = byTag.insert(*e.tagId, -1);
            at = &found.value();
        } else
            at = &untagged;
        if (*at < 0) {
            *at = groups.size();
            groups.push_back({e.tagId, 0});
        }
        groups[*at].sum = addSaturating(groups[*at].sum, e.amountMinor);
    }
    std::stable_sort(groups.begin(), groups.end(),
        [](const TagGroup& a, const TagGroup& b) { return a.sum > b.sum; });
    return groups;
}

double share(std::int64_t amount, std::int64_t total)
{
    if (total == 0)
        return 0;
    // Both are converted before dividing, as whole-number division would lose the fraction. Groups
    // of 300 and -200 total 100: their raw parts 3 and -2 become 1 and 0.
    return std::clamp(double(amount) / double(total), 0.0, 1.0);
}

QList<Expense> spentList(const QList<Expense>& monthExpenses, const QString& today)
{
    QList<Expense> out;
    out.reserve(monthExpenses.size());
    // Comparing text gives date order only for keys written year, month, day with leading zeros.
    for (const Expense& e : monthExpenses)
        if (e.spentOn <= today)
            out.push_back(e);
    return out;
}

std::optional<Card> card(Currency currency, const QList<Expense>& spent,
    const CurrencyTotals& planned, const QList<Tag>& tags)
{
    const QList<TagGroup> groups = groupByTag(spent, currency);
    const std::int64_t plannedTotal = planned.get(currency);
    // Looks at the groups, not their sum: expenses of 500 and -500 total 0 and still get a card.
    if (groups.isEmpty() && plannedTotal == 0)
        return std::nullopt;

    Card out;
    out.currency = currency;
    out.planned = plannedTotal;
    for (const TagGroup& g : groups)
        out.total = addSaturating(out.total, g.sum);

    // The first tag of the list with an id names its group.
    QHash<QString, qsizetype> firstTag;
    // insert() would replace an earlier entry, so the check is what lets the first of two tags
    // with the same id win.
    for (qsizetype i = 0; i < tags.size(); ++i)
        if (!firstTag.contains(tags.at(i).id))
            firstTag.insert(tags.at(i).id, i);

    out.bars.reserve(groups.size());
    int position = 0;
    for (const TagGroup& g : groups) {
        Bar bar;
        bar.tagId = g.tagId;
        if (g.tagId) {
            // A tag id missing from the list leaves `tag` empty, but the bar keeps its id and its
            // amount still counts in the total.
            const auto found = firstTag.constFind(*g.tagId);
            if (found != firstTag.cend())
                bar.tag = tags.at(found.value());
        }
        bar.amount = g.sum;
        bar.share = share(g.sum, out.total);
        // Bars come largest first, so the delays run 0, 70, 140 and so on down the card.
        bar.delayMs = kBarStaggerMs * position++;
        out.bars.push_back(std::move(bar));
    }
    return out;
}

QList<Card> cards(const QList<Expense>& monthExpenses, const QString& today,
    const CurrencyTotals& planned, const QList<Tag>& tags)
{
    const QList<Expense> spent = spentList(monthExpenses, today);
    QList<Card> out;
    for (Currency currency : allCurrencies)
        if (std::optional<Card> c = card(currency, spent, planned, tags))
            out.push_back(std::move(*c));
    return out;
}

// Exactly the breakpoint already counts as wide, while a single card gets the narrow list at any
// width.
Layout layoutFor(double width, int cardCount)
{
    // A width that is not a number gets the narrow layout, as everywhere else.
    if (cardCount >= 2 && width >= metrics::columnsBreakpoint)
        return {true, 1480};
    return {false, 920};
}

QString monthLabel(const QDate& month, const QString& language)
{
    return formatDatePattern(month, QStringLiteral("LLL"), language);
}

} // namespace dravik::stats
