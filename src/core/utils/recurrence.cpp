#include "core/utils/recurrence.h"

#include "core/utils/dates.h"

#include <QUuid>

#include <algorithm>

namespace dravik {

namespace detail {

QDateTime addMonthClamped(const QDate& base, int months, int day)
{
    // Moving from day 1 keeps the month arithmetic free of short months; the day is cut
    // afterwards, so day 31 in February becomes 28 or 29.
    const QDate month = QDate(base.year(), base.month(), 1).addMonths(months);
    return Dates::localMidnight(
        QDate(month.year(), month.month(), std::min(day, month.daysInMonth())));
}

} // namespace detail

namespace {

enum class Step { weekly, monthly, yearly };

Step stepOf(const QString& recurrence)
{
    if (recurrence == recurrence::weekly)
        return Step::weekly;
    if (recurrence == recurrence::yearly)
        return Step::yearly;
    return Step::monthly;
}

constexpr qint64 kWeekMs = 604'800'000;

// The date-time of step k (k >= 0) of a rule with the first payment at `first`.
QDateTime stepAt(Step step, const QDateTime& first, const QDate& firstDay, int k)
{
    switch (step) {
    case Step::weekly:
        // Elapsed time, as k single steps of a week would give.
        return first.addMSecs(kWeekMs * k);
    case Step::yearly:
        return detail::addMonthClamped(firstDay, 12 * k, firstDay.day());
    case Step::monthly:
        return detail::addMonthClamped(firstDay, k, firstDay.day());
    }
    return first;
}

// How many steps from the first payment surely fall before `start` (one step of margin),
// capped at the step limit.
int stepsBefore(Step step, const QDateTime& first, const QDate& firstDay, const QDateTime& start)
{
    qint64 k = 0;
    switch (step) {
    case Step::weekly:
        k = (start.toMSecsSinceEpoch() - first.toMSecsSinceEpoch()) / kWeekMs - 1;
        break;
    case Step::yearly:
        k = qint64(start.date().year()) - firstDay.year() - 1;
        break;
    case Step::monthly: {
        const QDate s = start.date();
        k = 12 * (qint64(s.year()) - firstDay.year()) + s.month() - firstDay.month() - 1;
        break;
    }
    }
    return int(std::clamp<qint64>(k, 0, maxRecurrenceSteps));
}

} // namespace

QStringList recurrenceDays(const RecurrenceRule& rule, const QDateTime& start, const QDateTime& end)
{
    QStringList out;
    if (rule.recurrence == recurrence::none)
        return out;
    const auto firstDay = Dates::parseDay(rule.firstDay);
    if (!firstDay)
        return out;
    const QDateTime first = Dates::localMidnight(*firstDay);

    QDateTime limit = end;
    if (rule.until) {
        const auto until = Dates::parseKey(*rule.until);
        if (!until)
            return out;
        limit = std::min(*until, end);
    }

    const Step step = stepOf(rule.recurrence);
    // Step k of a rule depends on the first payment and k alone, so the steps that all fall
    // before `start` are skipped in one jump: an old rule costs what its range holds, not its
    // age. The count starts at the jumped step, so the step cap stays the same.
    const int skip = stepsBefore(step, first, *firstDay, start);
    QDateTime a = skip > 0 ? stepAt(step, first, *firstDay, skip) : first;
    for (int count = skip; a <= limit && count < maxRecurrenceSteps; ++count) {
        if (a >= start)
            out.push_back(Dates::key(a));
        // Monthly and yearly steps are computed from the first payment, so a short month
        // never pulls the later ones earlier.
        switch (step) {
        case Step::weekly:
            // Elapsed time: across a daylight-saving change the local day can shift.
            a = a.addSecs(604'800);
            break;
        case Step::yearly: {
            const int years = a.date().year() - firstDay->year();
            a = detail::addMonthClamped(*firstDay, 12 * (years + 1), firstDay->day());
            break;
        }
        case Step::monthly: {
            const QDate d = a.date();
            const int months = 12 * (d.year() - firstDay->year()) + d.month() - firstDay->month();
            a = detail::addMonthClamped(*firstDay, months + 1, firstDay->day());
            break;
        }
        }
    }
    return out;
}

QString occurrenceId(const QString& ruleId, const QString& dayKey)
{
    // The namespace and the prefix below are part of every id; changing either gives existing
    // occurrences new ids.
    static const QUuid urlNamespace(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    const QString name = QStringLiteral("tallo:recur:") + ruleId + u':' + dayKey;
    return QUuid::createUuidV5(urlNamespace, name).toString(QUuid::WithoutBraces);
}

} // namespace dravik
