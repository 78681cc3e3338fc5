#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// Amounts as several screens hand them to QML, typed so that bindings and the linter know
// their members. Each compares by value: a list handed over again unchanged would rebuild
// its repeater, so the models hand over only lists that differ.

namespace dravik {

// An amount as shown: "1 250 ₽", with its currency ("RUB"/"USD") for the colour.
struct FeedAmount {
    Q_GADGET
    QML_VALUE_TYPE(feedAmount)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString currency MEMBER currency)

public:
    QString text;
    QString currency;

    bool operator==(const FeedAmount&) const = default;
};

// A month total before it is formatted: the header runs its figure up to it.
struct FeedTotal {
    Q_GADGET
    QML_VALUE_TYPE(feedTotal)
    // A number for QML (exact far beyond any sum of minor units).
    Q_PROPERTY(double amountMinor READ amount)
    Q_PROPERTY(QString currency MEMBER currency)

public:
    std::int64_t amountMinor = 0;
    QString currency;

    double amount() const { return double(amountMinor); }
    bool operator==(const FeedTotal&) const = default;
};

} // namespace dravik
