#pragma once

#include "core/import/import_types.h"

#include <QStringList>

namespace dravik::import {

// The day key of `text` read in `format` ("31.12.2026" -> "2026-12-31"), or nothing when it
// is not a real day in that format. Surrounding spaces and a time after the date are allowed
// ("2026-12-31 14:05", "12/31/2026 2:05 PM"); two-digit years are taken as 20yy.
std::optional<QString> parseDate(const QString& text, DateFormat format);

// The formats that read the most non-empty samples (a damaged row does not hide the file's
// format), in the order of kDateFormats. More than one means the file is ambiguous (every
// day of the samples is 12 or less).
QList<DateFormat> datesFitting(const QStringList& samples);

// Signed minor units of an amount as banks write it: "-1 234,56", "1,234.56", "(12.50)",
// "−7", "1234", "12.5 ₽", "$1,000"; no-break and thin spaces, a leading + and a currency sign
// or code around it are allowed. Nothing when it is not a number in that style or does not fit.
std::optional<std::int64_t> parseAmount(const QString& text, NumberStyle style);

// The style that reads the samples: decimal comma when some sample has a comma followed by
// one or two digits at its end and no point after it, else decimal point.
NumberStyle numberStyleOf(const QStringList& samples);

// A currency code the cell names ("RUB", "руб.", "₽", "USD", "$", "EUR"), or nothing.
std::optional<QString> currencyOf(const QString& text);

} // namespace dravik::import
