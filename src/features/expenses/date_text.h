#pragma once

#include <QDate>
#include <QString>

namespace dravik {

// `date` written with a CLDR date pattern ("d MMMM, EEEE", "MMMM", "d MMM") in the interface
// language: "ru" gives Russian (genitive month names in the format context), anything else
// English.
QString formatDatePattern(const QDate& date, const QString& pattern, const QString& language);

} // namespace dravik
