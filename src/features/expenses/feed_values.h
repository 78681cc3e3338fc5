#pragma once

#include "presentation/amount_values.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The values the feed and the quick-add sheet hand to QML, typed so that bindings and the
// linter know their members (the amounts are in amount_values.h). Each compares by value: a
// list handed over again unchanged would rebuild its repeater, so the models hand over only
// lists that differ.

namespace dravik {

// What is left of one monthly limit; `over` once it is overrun.
struct FeedBudget {
    Q_GADGET
    QML_VALUE_TYPE(feedBudget)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool over MEMBER over)

public:
    QString text;
    bool over = false;

    bool operator==(const FeedBudget&) const = default;
};

// One row of the upcoming card.
struct FeedUpcoming {
    Q_GADGET
    QML_VALUE_TYPE(feedUpcoming)
    // "expense", "recurring" or "plan".
    Q_PROPERTY(QString kind MEMBER kind)
    // The day key, and "18 Mar" for the row.
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool hasAmount MEMBER hasAmount)
    // The amount, or "—" without one.
    Q_PROPERTY(QString amountText MEMBER amountText)
    Q_PROPERTY(QString currency MEMBER currency)
    Q_PROPERTY(QString spokenName MEMBER spokenName)
    // The record a tap opens, as the edit sheets take it: an expense map (expenseToVariant)
    // or a plan map (planToVariant), null for the other kind.
    Q_PROPERTY(QVariant expense MEMBER expense)
    Q_PROPERTY(QVariant plan MEMBER plan)

public:
    QString kind;
    QString date;
    QString dateText;
    QString title;
    bool hasAmount = false;
    QString amountText;
    QString currency;
    QString spokenName;
    QVariant expense;
    QVariant plan;

    bool operator==(const FeedUpcoming&) const = default;
};

// A recent entry the quick-add sheet offers for a new one-off expense.
struct QuickAddSuggestion {
    Q_GADGET
    QML_VALUE_TYPE(quickAddSuggestion)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString amountText MEMBER amountText)
    // The tag's "#RRGGBB", or "" without a tag.
    Q_PROPERTY(QString color MEMBER color)

public:
    QString title;
    QString amountText;
    QString color;

    bool operator==(const QuickAddSuggestion&) const = default;
};

// One entry of the repetition menu: the stored value ("none", "monthly" ...) and its label.
struct RecurrenceOption {
    Q_GADGET
    QML_VALUE_TYPE(recurrenceOption)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString value;
    QString label;

    bool operator==(const RecurrenceOption&) const = default;
};

} // namespace dravik
