/*
 * Carries a wishlist item to QML and back as a map, so the key strings in the two directions must
 * stay the same. Integers travel as qlonglong, the type QVariant knows for 64-bit values. An
 * absent tag or day goes out as an invalid QVariant and comes back as nullopt through
 * optionalText.
 */
#include "presentation/plan_variant.h"

#include "core/utils/money.h"

namespace dravik {

namespace {

std::optional<QString> optionalText(const QVariant& v)
{
    // An empty text also counts as absent: a tagId of "" gives an item without a tag.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QString text = v.toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QVariantMap planToVariant(const WishlistItem& p)
{
    return {
        {QStringLiteral("id"), p.id},
        {QStringLiteral("title"), p.title},
        {QStringLiteral("note"), p.note},
        {QStringLiteral("amountMinor"), qlonglong(p.amountMinor)},
        {QStringLiteral("currency"), p.currency},
        {QStringLiteral("priority"), qlonglong(p.priority)},
        {QStringLiteral("tagId"), p.tagId ? QVariant(*p.tagId) : QVariant()},
        {QStringLiteral("plannedOn"), p.plannedOn ? QVariant(*p.plannedOn) : QVariant()},
        {QStringLiteral("purchased"), p.purchased},
        {QStringLiteral("updatedAtMs"), qlonglong(p.updatedAtMs)},
    };
}

WishlistItem planFromVariant(const QVariantMap& map)
{
    WishlistItem p;
    p.id = map.value(QStringLiteral("id")).toString();
    p.title = map.value(QStringLiteral("title")).toString();
    p.note = map.value(QStringLiteral("note")).toString();
    p.amountMinor = map.value(QStringLiteral("amountMinor")).toLongLong();
    // The fallbacks here and for the priority apply only when the key is missing. A key present
    // with a null value gives an empty currency and a priority of 0, not RUB and 2.
    p.currency = map.value(QStringLiteral("currency"), QStringLiteral("RUB")).toString();
    p.priority = map.value(QStringLiteral("priority"), qlonglong(2)).toLongLong();
    p.tagId = optionalText(map.value(QStringLiteral("tagId")));
    p.plannedOn = optionalText(map.value(QStringLiteral("plannedOn")));
    p.purchased = map.value(QStringLiteral("purchased")).toBool();
    p.updatedAtMs = map.value(QStringLiteral("updatedAtMs")).toLongLong();
    return p;
}

QString tileAmount(const WishlistItem& item)
{
    return item.amountMinor == 0 ? QStringLiteral("\u2014")
                                 : Money::format(item.amountMinor, currencyFromCode(item.currency));
}

} // namespace dravik
