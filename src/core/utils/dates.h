#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace dravik {

class Clock;

// Calendar days of the person's own time zone. A day is the key "yyyy-MM-dd" (year padded to
// at least four digits), compared as text; a month is midnight of its first day.
class Dates {
public:
    // The key of the current local date on `clock`.
    static QString today(const Clock& clock);
    // The key of the instant exactly 24 hours before now; around a daylight-saving change it
    // can be the key of two days ago or of today.
    static QString yesterdayKey(const Clock& clock);

    // The key of a date-time's own calendar fields (callers pass local date-times).
    static QString key(const QDateTime& dateTime);
    static QString key(const QDate& date);

    // Local midnight on day 1 of the month of `date`.
    static QDateTime monthStart(const QDateTime& date);
    static QDateTime monthStart(const QDate& date);
    // Local midnight on the last day of the month of `date`: the start of that day.
    static QDateTime monthEnd(const QDateTime& date);
    static QDateTime monthEnd(const QDate& date);

    // Local midnight of a day.
    static QDateTime localMidnight(const QDate& date);
    // A key read back as local midnight of its day (never as UTC), or nothing when the text
    // is not a key of a real day.
    static std::optional<QDateTime> parseKey(const QString& key);
    // A key read back as a calendar date, or nothing.
    static std::optional<QDate> parseDay(const QString& key);
};

} // namespace dravik
