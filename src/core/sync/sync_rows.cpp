#include "core/sync/sync_rows.h"

#include "core/sync/sync_errors.h"
#include "core/utils/dates.h"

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

// Characters as the server counts them: code points, not UTF-16 units.
qsizetype codePoints(const QString& s)
{
    qsizetype n = 0;
    for (QChar c : s)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

bool isRowId(const QString& s)
{
    if (s.isEmpty() || s.size() > kMaxRowIdLength)
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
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

    // The checked forms of the members whose values mean something to the application.
    QString id(const char* member = "id") const
    {
        const QString v = requiredString(member);
        if (!isRowId(v))
            malformed(table_, member, "1 to 64 letters, digits, \"-\" or \"_\"");
        return v;
    }
    std::optional<QString> nullableId(const char* member) const
    {
        const std::optional<QString> v = nullableString(member);
        if (v && !isRowId(*v))
            malformed(table_, member, "null or 1 to 64 letters, digits, \"-\" or \"_\"");
        return v;
    }
    QString text(const char* member, const QString& fallback, qsizetype maxLength,
        bool required = false) const
    {
        const QString v = required ? requiredString(member) : string(member, fallback);
        if (codePoints(v) > maxLength)
            malformed(table_, member,
                ("at most " + std::to_string(maxLength) + " characters long").c_str());
        return v;
    }
    QString currency() const
    {
        const QString v = requiredString("currency");
        if (v != u"RUB" && v != u"USD")
            malformed(table_, "currency", "\"RUB\" or \"USD\"");
        return v;
    }
    QString dayKey(const char* member) const
    {
        const QString v = requiredString(member);
        if (!isSyncDayKey(v))
            malformed(table_, member, "a day key (yyyy-MM-dd)");
        return v;
    }
    std::optional<QString> nullableDayKey(const char* member) const
    {
        const std::optional<QString> v = nullableString(member);
        if (v && !isSyncDayKey(*v))
            malformed(table_, member, "null or a day key (yyyy-MM-dd)");
        return v;
    }
    QString recurrence() const
    {
        const QString v = string("recurrence", QStringLiteral("none"));
        if (v != u"none" && v != u"weekly" && v != u"monthly" && v != u"yearly")
            malformed(table_, "recurrence", "\"none\", \"weekly\", \"monthly\" or \"yearly\"");
        return v;
    }
    std::int64_t priority() const
    {
        const std::int64_t v = integer("priority", 2);
        if (v < 1 || v > 3)
            malformed(table_, "priority", "1, 2 or 3");
        return v;
    }
    std::int64_t updatedAt() const
    {
        const std::int64_t v = requiredInteger("updated_at_ms");
        if (v < 0)
            malformed(table_, "updated_at_ms", "a time after 1970");
        return v;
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

bool isSyncDayKey(const QString& text)
{
    // The canonical form only: keys are compared as text, so "2026-3-1" or a five-digit
    // year would sort in the wrong place.
    if (text.size() != 10)
        return false;
    const std::optional<QDate> day = Dates::parseDay(text);
    return day && Dates::key(*day) == text;
}

RowStamp readRowStamp(const QJsonValue& row, const char* table)
{
    const RowReader r(row, table);
    return RowStamp{r.id(), r.updatedAt()};
}

TagsCompanion readTagRow(const QJsonValue& row)
{
    const RowReader r(row, "tags");
    TagsCompanion c;
    c.id = r.id();
    c.name = r.text("name", QString(), kMaxTagName, true);
    c.color = r.text("color", QString(), kMaxColor, true);
    c.icon = r.text("icon", QString(), kMaxIcon);
    c.sortOrder = r.integer("sort_order", 0);
    c.updatedAtMs = r.updatedAt();
    c.deleted = r.boolean("deleted", false);
    c.pending = false;
    return c;
}

ExpensesCompanion readExpenseRow(const QJsonValue& row)
{
    const RowReader r(row, "expenses");
    ExpensesCompanion c;
    c.id = r.id();
    c.title = r.text("title", QString(), kMaxTitle, true);
    c.note = r.text("note", QString(), kMaxNote);
    c.amountMinor = r.requiredInteger("amount_minor");
    c.currency = r.currency();
    c.tagId = r.nullableId("tag_id");
    c.spentOn = r.dayKey("spent_on");
    c.recurrence = r.recurrence();
    c.recurrenceUntil = r.nullableDayKey("recurrence_until");
    c.updatedAtMs = r.updatedAt();
    c.deleted = r.boolean("deleted", false);
    c.pending = false;
    return c;
}

WishlistItemsCompanion readWishlistRow(const QJsonValue& row)
{
    const RowReader r(row, "wishlist");
    WishlistItemsCompanion c;
    c.id = r.id();
    c.title = r.text("title", QString(), kMaxTitle, true);
    c.note = r.text("note", QString(), kMaxNote);
    c.amountMinor = r.requiredInteger("amount_minor");
    c.currency = r.currency();
    c.priority = r.priority();
    c.tagId = r.nullableId("tag_id");
    c.plannedOn = r.nullableDayKey("planned_on");
    c.purchased = r.boolean("purchased", false);
    c.updatedAtMs = r.updatedAt();
    c.deleted = r.boolean("deleted", false);
    c.pending = false;
    return c;
}

} // namespace dravik
