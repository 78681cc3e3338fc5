#pragma once

#include "presentation/amount_values.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// One cell of the month grid as QML draws it. Compares by value: the model hands the grid a
// new list only when a cell changed.
struct CalendarCell {
    Q_GADGET
    QML_VALUE_TYPE(calendarCell)
    // 0 for a blank before day 1; a blank has nothing else.
    Q_PROPERTY(int day MEMBER day)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool today MEMBER today)
    // Its sums are drawn dimmed.
    Q_PROPERTY(bool afterToday MEMBER afterToday)
    // The amber and violet markers.
    Q_PROPERTY(bool coming MEMBER coming)
    Q_PROPERTY(bool plans MEMBER plans)
    Q_PROPERTY(bool hasContent MEMBER hasContent)
    // The day's sums per currency, roubles first, compact ("45k").
    Q_PROPERTY(QList<dravik::FeedAmount> lines MEMBER lines)
    // The same sums with their currency's sign ("45k ₽", "$24"), for a cell that has room.
    Q_PROPERTY(QStringList signedLines MEMBER signedLines)
    Q_PROPERTY(QString spokenName MEMBER spokenName)

public:
    int day = 0;
    QString key;
    bool today = false;
    bool afterToday = false;
    bool coming = false;
    bool plans = false;
    bool hasContent = false;
    QList<FeedAmount> lines;
    QStringList signedLines;
    QString spokenName;

    bool operator==(const CalendarCell&) const = default;
};

} // namespace dravik
