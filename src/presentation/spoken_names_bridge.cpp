/*
 * Gives QML callable versions of the functions in dravik::spoken, converting the QML-side values
 * first: a map becomes an Expense, a language becomes its texts, and amounts become strings. The
 * object keeps no fields of its own.
 */
#include "presentation/spoken_names_bridge.h"

#include "core/utils/dates.h"
#include "core/utils/money.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"
#include "presentation/expense_variant.h"
#include "presentation/spoken_names.h"

namespace dravik {

SpokenNames::SpokenNames(QObject* parent)
    : QObject(parent)
{
}

QString SpokenNames::expenseRow(
    const QVariantMap& expense, const QString& tagName, const QString& language) const
{
    return spoken::expenseRow(
        expenseFromVariant(expense), tagName, appLocalizationsOrEnglish(language));
}

QString SpokenNames::labelled(const QString& label, const QStringList& values) const
{
    return spoken::labelled(label, values);
}

QString SpokenNames::labelledAmounts(const QString& label, const QList<FeedAmount>& amounts) const
{
    QStringList texts;
    for (const FeedAmount& a : amounts)
        texts.append(a.text);
    return spoken::labelled(label, texts);
}

QString SpokenNames::monthTotals(const QString& title, const QList<FeedTotal>& totals) const
{
    QStringList amounts;
    // Totals hold minor units and a currency code, so they are formatted here; FeedAmount in
    // labelledAmounts already carries its text.
    for (const FeedTotal& t : totals)
        amounts.append(Money::format(t.amountMinor, currencyFromCode(t.currency)));
    return spoken::labelled(title, amounts);
}

QString SpokenNames::join(const QStringList& parts) const
{
    return spoken::join(parts);
}

QString SpokenNames::day(const QString& key, const QString& language) const
{
    // A key that does not parse as a day comes back unchanged.
    const auto date = Dates::parseDay(key);
    return date ? formatDatePattern(*date, QStringLiteral("d MMMM yyyy"), language) : key;
}

} // namespace dravik
