/*
 * Builds comma-separated texts for a row or a total. Each builder passes its pieces to join, which
 * drops blank ones, so a builder marks a piece as missing by giving an empty string.
 */
#include "presentation/spoken_names.h"

#include "core/utils/money.h"
#include "l10n/app_localizations.h"

namespace dravik::spoken {

QString join(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    return kept.join(QStringLiteral(", "));
}

QString labelled(const QString& label, const QStringList& values)
{
    const QString list = join(values);
    return list.isEmpty() ? label : label + QStringLiteral(": ") + list;
}

QString expenseRow(const Expense& expense, const QString& tagName, const AppLocalizations& texts)
{
    const QString title = expense.title == QStringLiteral("\u2014") ? QString() : expense.title;
    // An empty recurrence and "none" both stand for a one-off expense, so the badge text is added
    // only for other values, such as "monthly".
    const bool once = expense.recurrence.isEmpty() || expense.recurrence == QStringLiteral("none");
    const QString recurring = once ? QString() : texts.recurringBadge();
    return join({title, Money::format(expense.amountMinor, currencyFromCode(expense.currency)),
        tagName, recurring, expense.note});
}

QString upcomingRow(const QString& dateText, const QString& kindText, const QString& title,
    const QString& amountText)
{
    return join({dateText, kindText, title, amountText});
}

} // namespace dravik::spoken
