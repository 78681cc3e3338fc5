#pragma once

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// One line of the priority totals: "Must do: 12 990 ₽ · $40".
struct PriorityTotalLine {
    Q_GADGET
    QML_VALUE_TYPE(priorityTotalLine)
    Q_PROPERTY(int priority MEMBER priority)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString totalsText MEMBER totalsText)
    Q_PROPERTY(QString spokenName MEMBER spokenName)

public:
    int priority = 2;
    QString label;
    QString totalsText;
    QString spokenName;

    bool operator==(const PriorityTotalLine&) const = default;
};

// One regular payment's tile: its frequency, next day and end in `details`.
struct PlanRule {
    Q_GADGET
    QML_VALUE_TYPE(planRule)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString details MEMBER details)
    Q_PROPERTY(QString amountText MEMBER amountText)
    Q_PROPERTY(QString currency MEMBER currency)
    Q_PROPERTY(QString spokenName MEMBER spokenName)
    // The record, as the quick-add sheet takes it for editing (expenseToVariant).
    Q_PROPERTY(QVariant expense MEMBER expense)

public:
    QString id;
    QString title;
    QString details;
    QString amountText;
    QString currency;
    QString spokenName;
    QVariant expense;

    bool operator==(const PlanRule&) const = default;
};

// A priority the add-plan sheet offers: 1, 2 or 3 and its label.
struct PriorityOption {
    Q_GADGET
    QML_VALUE_TYPE(priorityOption)
    Q_PROPERTY(int priority MEMBER priority)
    Q_PROPERTY(QString label MEMBER label)

public:
    int priority = 2;
    QString label;

    bool operator==(const PriorityOption&) const = default;
};

} // namespace dravik
