#include "core/sync/sync_rows.h"

#include "core/sync/sync_errors.h"

#include <QVariant>

#include <cmath>
#include <string>

namespace dravik {

namespace {

[[noreturn]] void malformed(const char* table, const char* member, const char* expected)
{
    throw ResponseFormatError(
        std::string("malformed ") + table + " row: \"" + member + "\" must be " + expected);
}

class RowReader {
public:
    RowReader(const QJsonValue& row, const char* table)
        : table_(table)
    {
        if (!row.isObject())
            throw ResponseFormatError(std::string("malformed ") + table + " row: not an object");
        obj_ = row.toObject();
    }

    QString requiredString(const char* member) const
    {
        const QJsonValue v = obj_.value(QLatin1String(member));
        if (!v.isString())
            malformed(table_, member, "a string");
        return v.toString();
    }
    QString string(const char* member, const QString& fallback) const
    {
        const QJsonValue v = obj_.value(QLatin1String(member));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isString())
            malformed(table_, member, "a string");
        return v.toString();
    }
    std::optional<QString> nullableString(const char* member) const
    {
        const QJsonValue v = obj_.value(QLatin1String(member));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!v.isString())
            malformed(table_, member, "a string or null");
        return v.toString();
    }
    std::int64_t requiredInteger(const char* member) const
    {
        const QJsonValue v = obj_.value(QLatin1String(member));
        if (!v.isDouble())
            malformed(table_, member, "a number");
        return toInteger(v, member);
    }
    std::int64_t integer(const char* member, std::int64_t fallback) const
    {
        const QJsonValue v = obj_.value(QLatin1String(member));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isDouble())
            malformed(table_, member, "a number");
        return toInteger(v, member);
    }
    bool boolean(const char* member, bool fallback) const
    {
        const QJsonValue v = obj_.value(QLatin1String(member));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            malformed(table_, member, "a boolean");
        return v.toBool();
    }

private:
    std::int64_t toInteger(const QJsonValue& v, const char* member) const
    {
        return readJsonInteger(v, (std::string(table_) + " row member \"" + member + "\"").c_str());
    }

    const char* table_;
    QJsonObject obj_;
};

} // namespace

std::int64_t readJsonInteger(const QJsonValue& v, const char* what)
{
    if (!v.isDouble())
        throw ResponseFormatError(std::string(what) + " must be a number");
    // Integers keep all 64 bits; only true fractions go through double.
    const QVariant variant = v.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double d = std::trunc(v.toDouble());
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw ResponseFormatError(std::string(what) + " is out of range");
    return static_cast<std::int64_t>(d);
}

void writeRow(JsonWriter& w, const Tag& r)
{
    w.beginObject()
        .key("id")
        .value(r.id)
        .key("name")
        .value(r.name)
        .key("color")
        .value(r.color)
        .key("icon")
        .value(r.icon)
        .key("sort_order")
        .value(r.sortOrder)
        .key("updated_at_ms")
        .value(r.updatedAtMs)
        .key("deleted")
        .value(r.deleted)
        .endObject();
}

void writeRow(JsonWriter& w, const Expense& r)
{
    w.beginObject()
        .key("id")
        .value(r.id)
        .key("title")
        .value(r.title)
        .key("note")
        .value(r.note)
        .key("amount_minor")
        .value(r.amountMinor)
        .key("currency")
        .value(r.currency)
        .key("tag_id")
        .value(r.tagId)
        .key("spent_on")
        .value(r.spentOn)
        .key("recurrence")
        .value(r.recurrence)
        .key("recurrence_until")
        .value(r.recurrenceUntil)
        .key("updated_at_ms")
        .value(r.updatedAtMs)
        .key("deleted")
        .value(r.deleted)
        .endObject();
}

void writeRow(JsonWriter& w, const WishlistItem& r)
{
    w.beginObject()
        .key("id")
        .value(r.id)
        .key("title")
        .value(r.title)
        .key("note")
        .value(r.note)
        .key("amount_minor")
        .value(r.amountMinor)
        .key("currency")
        .value(r.currency)
        .key("priority")
        .value(r.priority)
        .key("tag_id")
        .value(r.tagId)
        .key("planned_on")
        .value(r.plannedOn)
        .key("purchased")
        .value(r.purchased)
        .key("updated_at_ms")
        .value(r.updatedAtMs)
        .key("deleted")
        .value(r.deleted)
        .endObject();
}

RowStamp readRowStamp(const QJsonValue& row, const char* table)
{
    const RowReader r(row, table);
    return RowStamp{r.requiredString("id"), r.requiredInteger("updated_at_ms")};
}

TagsCompanion readTagRow(const QJsonValue& row)
{
    const RowReader r(row, "tags");
    TagsCompanion c;
    c.id = r.requiredString("id");
    c.name = r.requiredString("name");
    c.color = r.requiredString("color");
    c.icon = r.string("icon", QString());
    c.sortOrder = r.integer("sort_order", 0);
    c.updatedAtMs = r.requiredInteger("updated_at_ms");
    c.deleted = r.boolean("deleted", false);
    c.pending = false;
    return c;
}

ExpensesCompanion readExpenseRow(const QJsonValue& row)
{
    const RowReader r(row, "expenses");
    ExpensesCompanion c;
    c.id = r.requiredString("id");
    c.title = r.requiredString("title");
    c.note = r.string("note", QString());
    c.amountMinor = r.requiredInteger("amount_minor");
    c.currency = r.requiredString("currency");
    c.tagId = r.nullableString("tag_id");
    c.spentOn = r.requiredString("spent_on");
    c.recurrence = r.string("recurrence", QStringLiteral("none"));
    c.recurrenceUntil = r.nullableString("recurrence_until");
    c.updatedAtMs = r.requiredInteger("updated_at_ms");
    c.deleted = r.boolean("deleted", false);
    c.pending = false;
    return c;
}

WishlistItemsCompanion readWishlistRow(const QJsonValue& row)
{
    const RowReader r(row, "wishlist");
    WishlistItemsCompanion c;
    c.id = r.requiredString("id");
    c.title = r.requiredString("title");
    c.note = r.string("note", QString());
    c.amountMinor = r.requiredInteger("amount_minor");
    c.currency = r.requiredString("currency");
    c.priority = r.integer("priority", 2);
    c.tagId = r.nullableString("tag_id");
    c.plannedOn = r.nullableString("planned_on");
    c.purchased = r.boolean("purchased", false);
    c.updatedAtMs = r.requiredInteger("updated_at_ms");
    c.deleted = r.boolean("deleted", false);
    c.pending = false;
    return c;
}

} // namespace dravik
