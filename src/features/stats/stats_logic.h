#pragma once

#include "core/db/records.h"
#include "core/utils/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

// What the statistics section shows, computed from the values of the state nodes: one card
// per currency with its total, what is still planned, and one bar per tag group. Pure
// functions; the screen only lays out and animates their results.
namespace stats {

// The pause between one bar's entry and the next one's.
inline constexpr int kBarStaggerMs = 70;

// One group of a card: the expenses of one tag id, or those without a tag.
struct TagGroup {
    std::optional<QString> tagId; // nothing: the expenses without a tag
    std::int64_t sum = 0;

    bool operator==(const TagGroup&) const = default;
};

// The expenses of `spent` whose currency text is exactly `currency`'s code ("RUB", "USD"),
// grouped by tag id and ordered by sum, largest first; equal sums keep the order in which
// they were first met. Any other code ("usd", "EUR", "") belongs to no currency here.
QList<TagGroup> groupByTag(const QList<Expense>& spent, Currency currency);

// `amount` as a part of `total`, from 0 to 1: 0 when the total is 0, and clamped, so that
// negative amounts (which another device may send) never draw a bar outside its track.
double share(std::int64_t amount, std::int64_t total);

// One bar of a card.
struct Bar {
    std::optional<QString> tagId; // the group's
    std::optional<Tag> tag; // nothing without a tag id, or when the tag is not in the list
    std::int64_t amount = 0;
    double share = 0;
    int delayMs = 0;

    bool operator==(const Bar&) const = default;
};

// One currency's card.
struct Card {
    Currency currency = Currency::rub;
    std::int64_t total = 0; // of the spent expenses in this currency
    std::int64_t planned = 0; // still to come this month; the line shows when above 0
    QList<Bar> bars;

    bool operator==(const Card&) const = default;
};

// The expenses counted as spent: those of `monthExpenses` dated `today` or earlier (keys
// compared as text), in their order.
QList<Expense> spentList(const QList<Expense>& monthExpenses, const QString& today);

// The card of `currency`, or nothing when it has no spent expense and nothing planned.
// `planned` are the upcoming totals; `tags` the live tags, of which the first with a group's
// id names that group's bar.
std::optional<Card> card(Currency currency, const QList<Expense>& spent,
    const CurrencyTotals& planned, const QList<Tag>& tags);

// The cards of the month, roubles then dollars, those that are not left out. No card at all
// is the empty state.
QList<Card> cards(const QList<Expense>& monthExpenses, const QString& today,
    const CurrencyTotals& planned, const QList<Tag>& tags);

// How the cards are laid out at a width: side by side in a list at most 1480 wide from the
// columns breakpoint when both currencies have a card, else one below the other in a list
// at most 920 wide.
struct Layout {
    bool sideBySide = false;
    double maxWidth = 920;

    bool operator==(const Layout&) const = default;
};
Layout layoutFor(double width, int cardCount);

// The header's month between its arrows: the abbreviated standalone name (LLL) of the
// interface language, "Mar", "май" (a date's "мая" would be the genitive).
QString monthLabel(const QDate& month, const QString& language);

} // namespace stats
} // namespace dravik
