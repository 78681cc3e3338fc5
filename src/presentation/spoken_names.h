#pragma once

#include "core/db/records.h"

#include <QString>
#include <QStringList>

namespace dravik {

class AppLocalizations;

// The names a screen reader reads for rows and totals: their visible content as one text,
// in the interface language. Pure functions; the screens bind them as `Accessible.name`.
namespace spoken {

// The non-empty parts, joined by ", ".
QString join(const QStringList& parts);

// "Total: 1 200 ₽, $5.00"; the label alone when there are no values.
QString labelled(const QString& label, const QStringList& values);

// An expense row: title, amount with its currency, tag, the recurring mark, note. The
// untitled mark "—" and empty parts are left out.
QString expenseRow(const Expense& expense, const QString& tagName, const AppLocalizations& texts);

// An upcoming row: day, kind, title, amount (left out when there is none).
QString upcomingRow(const QString& dateText, const QString& kindText, const QString& title,
    const QString& amountText);

} // namespace spoken
} // namespace dravik
