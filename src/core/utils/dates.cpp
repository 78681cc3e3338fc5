#include "core/utils/dates.h"

#include "core/utils/clock.h"

#include <QTime>

namespace dravik {

namespace {

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads an unsigned decimal field of ASCII digits; -1 when it is not one.
int readField(QStringView text)
{
    if (text.isEmpty())
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString Dates::today(const Clock& clock)
{
    return key(clock.now());
}

QString Dates::yesterdayKey(const Clock& clock)
{
    // Elapsed time, not a calendar step back.
    return key(QDateTime::fromMSecsSinceEpoch(clock.nowMs() - 86'400'000, Qt::LocalTime));
}

QString Dates::key(const QDateTime& dateTime)
{
    return key(dateTime.date());
}

QString Dates::key(const QDate& date)
{
    const int year = date.year();
    const QString y = year < 0 ? QStringLiteral("-") + padded(-year, 4) : padded(year, 4);
    return y + u'-' + padded(date.month(), 2) + u'-' + padded(date.day(), 2);
}

QDateTime Dates::monthStart(const QDateTime& date)
{
    return monthStart(date.date());
}

QDateTime Dates::monthStart(const QDate& date)
{
    return localMidnight(QDate(date.year(), date.month(), 1));
}

QDateTime Dates::monthEnd(const QDateTime& date)
{
    return monthEnd(date.date());
}

QDateTime Dates::monthEnd(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    return localMidnight(first.addDays(first.daysInMonth() - 1));
}

QDateTime Dates::localMidnight(const QDate& date)
{
    QDateTime midnight(date, QTime(0, 0), Qt::LocalTime);
    // Where the clocks jump forward at midnight (Santiago, Beirut) the day starts at the
    // first local time that exists; Qt calls the skipped time invalid.
    for (int minutes = 15; !midnight.isValid() && minutes <= 4 * 60; minutes += 15)
        midnight = QDateTime(date, QTime(minutes / 60, minutes % 60), Qt::LocalTime);
    return midnight;
}

std::optional<QDateTime> Dates::parseKey(const QString& key)
{
    const auto day = parseDay(key);
    if (!day)
        return std::nullopt;
    return localMidnight(*day);
}

std::optional<QDate> Dates::parseDay(const QString& key)
{
    // "yyyy-MM-dd", the year with four to six digits.
    const qsizetype firstDash = key.indexOf(u'-');
    if (firstDash < 4 || firstDash > 6 || key.size() != firstDash + 6 || key[firstDash + 3] != u'-')
        return std::nullopt;
    const QStringView view(key);
    const int year = readField(view.sliced(0, firstDash));
    const int month = readField(view.sliced(firstDash + 1, 2));
    const int day = readField(view.sliced(firstDash + 4, 2));
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace dravik
