/*
 * Converts an expense record to a map for QML and back. The two directions share their keys as
 * separate string literals, so a renamed or added field has to change in both. amountText and usd
 * are derived on the way out and ignored on the way back: editing them in a map does not alter the
 * record.
 */
#include "presentation/expense_variant.h"

#include "core/utils/money.h"

namespace dravik {

namespace {
QVariant optionalText(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// A missing key arrives as an invalid variant and a QML null as a null one; both mean absent,
// while an empty string stays a value.
std::optional<QString> textOrNothing(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}
} // namespace

QVariantMap expenseToVariant(const Expense& e)
{
    const Currency currency = currencyFromCode(e.currency);
    return {
        {QStringLiteral("id"), e.id},
        {QStringLiteral("title"), e.title},
        {QStringLiteral("note"), e.note},
        {QStringLiteral("amountMinor"), qlonglong(e.amountMinor)},
        {QStringLiteral("currency"), e.currency},
        {QStringLiteral("tagId"), optionalText(e.tagId)},
        {QStringLiteral("spentOn"), e.spentOn},
        {QStringLiteral("recurrence"), e.recurrence},
        {QStringLiteral("recurrenceUntil"), optionalText(e.recurrenceUntil)},
        {QStringLiteral("updatedAtMs"), qlonglong(e.updatedAtMs)},
        {QStringLiteral("deleted"), e.deleted},
        {QStringLiteral("pending"), e.pending},
        {QStringLiteral("amountText"), Money::format(e.amountMinor, currency)},
        {QStringLiteral("usd"), currency == Currency::usd},
    };
}

Expense expenseFromVariant(const QVariantMap& m)
{
    Expense e;
    e.id = m.value(QStringLiteral("id")).toString();
    e.title = m.value(QStringLiteral("title")).toString();
    e.note = m.value(QStringLiteral("note")).toString();
    // A missing or unreadable number becomes 0 here, as it does for updatedAtMs.
    e.amountMinor = m.value(QStringLiteral("amountMinor")).toLongLong();
    e.currency = m.value(QStringLiteral("currency")).toString();
    e.tagId = textOrNothing(m.value(QStringLiteral("tagId")));
    e.spentOn = m.value(QStringLiteral("spentOn")).toString();
    // Assigned only when the key is there: reading a missing one would overwrite the record's own
    // default with an empty string.
    if (m.contains(QStringLiteral("recurrence")))
        e.recurrence = m.value(QStringLiteral("recurrence")).toString();
    e.recurrenceUntil = textOrNothing(m.value(QStringLiteral("recurrenceUntil")));
    e.updatedAtMs = m.value(QStringLiteral("updatedAtMs")).toLongLong();
    e.deleted = m.value(QStringLiteral("deleted")).toBool();
    // A map without this key gives a pending record, unlike deleted, which falls back to false.
    e.pending = m.value(QStringLiteral("pending"), true).toBool();
    return e;
}

} // namespace dravik
