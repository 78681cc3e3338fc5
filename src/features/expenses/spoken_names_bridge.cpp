/*
 * Converts the maps, lists and keys that QML passes into the types the spoken helpers take, and
 * returns their text. No state is kept, so the calls need no order. The language is an argument
 * where the wording depends on it, which lets a QML binding run again when it changes.
 */
#include "features/expenses/spoken_names_bridge.h"

#include "core/utils/dates.h"
#include "core/utils/money.h"
#include "features/expenses/date_text.h"
#include "features/expenses/expense_variant.h"
#include "features/expenses/spoken_names.h"
#include "l10n/app_localizations.h"

#include <cmath>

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

QString SpokenNames::labelled(const QString& label, const QVariantList& values) const
{
    QStringList texts;
    // A map gives its "text" entry, or an empty string without one.
    for (const QVariant& v : values)
        texts.append(v.typeId() == QMetaType::QVariantMap
                ? v.toMap().value(QStringLiteral("text")).toString()
                : v.toString());
    return spoken::labelled(label, texts);
}

QString SpokenNames::monthTotals(const QString& title, const QVariantList& totals) const
{
    QStringList amounts;
    for (const QVariant& v : totals) {
        const QVariantMap m = v.toMap();
        // QML numbers may arrive as doubles, so the amount is rounded to whole minor units; a
        // missing one counts as 0.
        amounts.append(
            Money::format(std::llround(m.value(QStringLiteral("amountMinor")).toDouble()),
                currencyFromCode(m.value(QStringLiteral("currency")).toString())));
    }
    return spoken::labelled(title, amounts);
}

QString SpokenNames::join(const QStringList& parts) const
{
    return spoken::join(parts);
}

QString SpokenNames::day(const QString& key, const QString& language) const
{
    const auto date = Dates::parseDay(key);
    // A key that does not parse is returned unchanged.
    return date ? formatDatePattern(*date, QStringLiteral("d MMMM yyyy"), language) : key;
}

} // namespace dravik
