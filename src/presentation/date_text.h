#pragma once

#include <QDate>
#include <QString>

namespace dravik {

// `date` written with a CLDR date pattern ("d MMMM, EEEE", "MMMM", "d MMM") in the interface
// language: "ru" gives Russian (genitive month names in the format context), anything else
// English.
QString formatDatePattern(const QDate& date, const QString& pattern, const QString& language);

// `date` with `pattern`, or with `yearPattern` when it lies in another year than `today` (a
// day key): a date of another year always names its year.
QString formatDateOfYear(const QDate& date, const QString& pattern, const QString& yearPattern,
    const QString& today, const QString& language);

} // namespace dravik
