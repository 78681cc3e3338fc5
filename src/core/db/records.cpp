/*
 * Turns the rows of four tables and their change sets into text, JSON, hashes, column lists and
 * bound SQL parameters. Each table has one visitor that walks its fields in column order; the
 * visitFields overloads send a record and its change set to the same visitor, and the generic
 * helpers pass in a lambda for the form they need. Reading works differently: fromRow() and of()
 * name the fields by hand, so a new column must be added there as well as in the visitor.
 * Parameter numbers come from visitor order, which is what keeps columns() and bindColumns() in
 * agreement.
 */
#include "core/db/records.h"

#include "core/db/sql.h"
#include "core/db/store_error.h"

#include <dravik/protocol/rows.h>

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace dravik {

namespace {

namespace p = protocol;

// Each visitor is called as f(camelCaseName, sqlName, requiredOnInsert, field), in column
// order. One list per table keeps every form (text, JSON, hash, columns, check, the upsert of a
// received row) in step. A synced column has its member's name in the sync exchange; the
// pending flag is this device's own.
constexpr const char* kPending = "pending";

// R is deduced as the const record or its const change set, which works because both use the same
// member names; f gets plain fields from the one and Value<> fields from the other.
template <typename R, typename F> void visitTag(R& r, F&& f)
{
    f("id", p::kMemberId, true, r.id);
    f("name", p::kMemberName, true, r.name);
    f("color", p::kMemberColor, true, r.color);
    f("icon", p::kMemberIcon, false, r.icon);
    f("sortOrder", p::kMemberSortOrder, false, r.sortOrder);
    f("updatedAtMs", p::kMemberUpdatedAtMs, true, r.updatedAtMs);
    f("deleted", p::kMemberDeleted, false, r.deleted);
    f("pending", kPending, false, r.pending);
}

// A true flag makes checkInsert() demand the field. Here note, tagId, recurrence, recurrenceUntil,
// deleted and pending may be left out of an insert.
template <typename R, typename F> void visitExpense(R& r, F&& f)
{
    f("id", p::kMemberId, true, r.id);
    f("title", p::kMemberTitle, true, r.title);
    f("note", p::kMemberNote, false, r.note);
    f("amountMinor", p::kMemberAmountMinor, true, r.amountMinor);
    f("currency", p::kMemberCurrency, true, r.currency);
    f("tagId", p::kMemberTagId, false, r.tagId);
    f("spentOn", p::kMemberSpentOn, true, r.spentOn);
    f("recurrence", p::kMemberRecurrence, false, r.recurrence);
    f("recurrenceUntil", p::kMemberRecurrenceUntil, false, r.recurrenceUntil);
    f("updatedAtMs", p::kMemberUpdatedAtMs, true, r.updatedAtMs);
    f("deleted", p::kMemberDeleted, false, r.deleted);
    f("pending", kPending, false, r.pending);
}

template <typename R, typename F> void visitWishlistItem(R& r, F&& f)
{
    f("id", p::kMemberId, true, r.id);
    f("title", p::kMemberTitle, true, r.title);
    f("note", p::kMemberNote, false, r.note);
    f("amountMinor", p::kMemberAmountMinor, true, r.amountMinor);
    f("currency", p::kMemberCurrency, true, r.currency);
    f("priority", p::kMemberPriority, false, r.priority);
    f("tagId", p::kMemberTagId, false, r.tagId);
    f("plannedOn", p::kMemberPlannedOn, false, r.plannedOn);
    f("purchased", p::kMemberPurchased, false, r.purchased);
    f("updatedAtMs", p::kMemberUpdatedAtMs, true, r.updatedAtMs);
    f("deleted", p::kMemberDeleted, false, r.deleted);
    f("pending", kPending, false, r.pending);
}

// The names are plain literals because this table is not one of the synced ones; it has no pending
// or deleted field either.
template <typename R, typename F> void visitKeyValue(R& r, F&& f)
{
    f("key", "key", true, r.key);
    f("value", "value", true, r.value);
}

// These overloads let the generic helpers call visitFields() without knowing the table. Taking
// const& also admits a temporary, as companionColumnInfo() passes. f is handed on as an lvalue
// because it is called once per field.
template <typename F> void visitFields(const Tag& r, F&& f)
{
    visitTag(r, f);
}
template <typename F> void visitFields(const TagsCompanion& r, F&& f)
{
    visitTag(r, f);
}
template <typename F> void visitFields(const Expense& r, F&& f)
{
    visitExpense(r, f);
}
template <typename F> void visitFields(const ExpensesCompanion& r, F&& f)
{
    visitExpense(r, f);
}
template <typename F> void visitFields(const WishlistItem& r, F&& f)
{
    visitWishlistItem(r, f);
}
template <typename F> void visitFields(const WishlistItemsCompanion& r, F&& f)
{
    visitWishlistItem(r, f);
}
template <typename F> void visitFields(const KeyValue& r, F&& f)
{
    visitKeyValue(r, f);
}
template <typename F> void visitFields(const KeyValuesCompanion& r, F&& f)
{
    visitKeyValue(r, f);
}

// Strings go in without quotes or escapes, so the text forms are for reading, not for parsing
// back.
QString textOf(const QString& v)
{
    return v;
}
QString textOf(std::int64_t v)
{
    return QString::number(v);
}
QString textOf(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString textOf(const std::optional<QString>& v)
{
    return v ? *v : QStringLiteral("null");
}
// The inner overload is chosen by T, so a nullable field shows three states: Value.absent(),
// Value(null) and, for the string abc, Value(abc). value() dereferences its optional unchecked, so
// present() has to be tested first.
template <typename T> QString textOf(const Value<T>& v)
{
    return v.present() ? QStringLiteral("Value(") + textOf(v.value()) + QLatin1Char(')')
                       : QStringLiteral("Value.absent()");
}
QString textOf(const std::optional<std::int64_t>& v)
{
    return v ? QStringLiteral("Value(") + QString::number(*v) + QLatin1Char(')')
             : QStringLiteral("Value.absent()");
}

QJsonValue jsonOf(const QString& v)
{
    return v;
}
QJsonValue jsonOf(std::int64_t v)
{
    // std::int64_t is long on some platforms while qint64 is long long; the cast picks
    // QJsonValue's qint64 constructor where the call would otherwise be ambiguous.
    return qint64(v);
}
QJsonValue jsonOf(bool v)
{
    return v;
}
QJsonValue jsonOf(const std::optional<QString>& v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

std::size_t hashOf(const QString& v, std::size_t seed)
{
    return ::qHash(v, seed);
}
// The global qHash is named explicitly because dravik's own overloads hide it here, and a built-in
// type brings in no namespace through argument-dependent lookup.
std::size_t hashOf(std::int64_t v, std::size_t seed)
{
    return ::qHash(qint64(v), seed);
}
std::size_t hashOf(bool v, std::size_t seed)
{
    return ::qHash(v, seed);
}
std::size_t hashOf(const std::optional<QString>& v, std::size_t seed)
{
    return v ? qHash(*v, seed) : ::qHash(std::nullptr_t(), seed);
}

template <typename R> QString recordText(const char* type, const R& r)
{
    QStringList parts;
    visitFields(r, [&](const char* name, const char*, bool, const auto& v) {
        parts << QLatin1String(name) + QStringLiteral(": ") + textOf(v);
    });
    return QLatin1String(type) + QLatin1Char('(') + parts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

template <typename C> QString companionText(const char* type, const C& c)
{
    QStringList parts;
    visitFields(c, [&](const char* name, const char*, bool, const auto& v) {
        parts << QLatin1String(name) + QStringLiteral(": ") + textOf(v);
    });
    // rowid is not in the visitor lists, which keeps it out of the columns and bindings, so the
    // text form adds it by hand as the last entry.
    parts << QStringLiteral("rowid: ") + textOf(c.rowid);
    return QLatin1String(type) + QLatin1Char('(') + parts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

template <typename R> QJsonObject recordJson(const R& r)
{
    QJsonObject o;
    visitFields(r, [&](const char* name, const char*, bool, const auto& v) {
        o.insert(QLatin1String(name), jsonOf(v));
    });
    return o;
}

// QJsonObject sorts its keys; the text form keeps the field order.
template <typename R> QString recordJsonText(const R& r)
{
    QStringList parts;
    visitFields(r, [&](const char* name, const char*, bool, const auto& v) {
        // QJsonDocument holds only an object or an array, so name and value are wrapped in an
        // array to let Qt do the quoting and escaping.
        const QByteArray item = QJsonDocument(QJsonArray{QString::fromLatin1(name), jsonOf(v)})
                                    .toJson(QJsonDocument::Compact);
        // item is ["name",value]: turn it into "name":value.
        QString pair = QString::fromUtf8(item.mid(1, item.size() - 2));
        // Field names hold no comma, so the first one found separates name from value, and commas
        // inside the value come later. For a tag named Food, ["name","Food"] loses its brackets
        // and becomes "name":"Food".
        const int comma = pair.indexOf(QLatin1Char(','));
        pair[comma] = QLatin1Char(':');
        parts << pair;
    });
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Each field is hashed with seed 0, and the caller's seed enters as the starting value. Each step
// mixes in the result of the one before, so visitor order affects the hash.
template <typename R> std::size_t recordHash(const R& r, std::size_t seed)
{
    visitFields(r, [&](const char*, const char*, bool, const auto& v) {
        // Order-dependent combination, as QtPrivate::QHashCombine does.
        seed ^= hashOf(v, 0) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    });
    return seed;
}

// An absent field gives no entry, while a present null optional does. That is how a change set can
// clear tagId as opposed to leaving it alone.
template <typename C> ColumnValues companionColumns(const C& c)
{
    ColumnValues out;
    visitFields(c, [&](const char*, const char* column, bool, const auto& v) {
        if (v.present())
            out.push_back({column, toSqlValue(v.value())});
    });
    return out;
}

// The default-constructed change set serves only to walk names and flags; its values are all
// absent and ignored. The name pointers refer to constants, so they outlive it.
template <typename C> std::vector<ColumnInfo> companionColumnInfo()
{
    std::vector<ColumnInfo> out;
    visitFields(C(), [&](const char*, const char* column, bool required, const auto&) {
        out.push_back({column, required});
    });
    return out;
}

// Parameters are numbered by visitor order, so the statement must list its columns as columns()
// does. An absent field throws part way, with earlier fields already bound, so the statement must
// not be executed after that. A present null optional is accepted.
template <typename C> void bindEveryColumn(const char* table, SqlStatement& st, const C& c)
{
    int index = 0;
    visitFields(c, [&](const char* name, const char*, bool, const auto& v) {
        if (!v.present())
            throw IntegrityError(QStringLiteral("Cannot write a whole row of %1: %2 is absent")
                                     .arg(QLatin1String(table), QLatin1String(name))
                                     .toStdString());
        st.bind(++index, v.value());
    });
}

// All missing fields are gathered before throwing, so one error names them all. A tags change set
// with only id present gives "Cannot insert into tags: missing required fields name, color,
// updatedAtMs". Only presence is tested, so an empty string passes.
template <typename C> void companionCheck(const char* table, const C& c)
{
    QStringList missing;
    visitFields(c, [&](const char* name, const char*, bool required, const auto& v) {
        if (required && !v.present())
            missing << QLatin1String(name);
    });
    if (!missing.isEmpty())
        throw IntegrityError(
            QStringLiteral("Cannot insert into %1: missing required %2 %3")
                .arg(QLatin1String(table),
                    missing.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"),
                    missing.join(QStringLiteral(", ")))
                .toStdString());
}

} // namespace

// ---- Tag ----

QString Tag::toString() const
{
    return recordText("Tag", *this);
}
QJsonObject Tag::toJson() const
{
    return recordJson(*this);
}
QString Tag::toJsonText() const
{
    return recordJsonText(*this);
}
// The column names are literals here, apart from the visitor list, so a renamed column must be
// changed in both places.
Tag Tag::fromRow(const SqlRow& row)
{
    Tag t;
    t.id = row.text("id");
    t.name = row.text("name");
    t.color = row.text("color");
    t.icon = row.text("icon");
    t.sortOrder = row.int64("sort_order");
    t.updatedAtMs = row.int64("updated_at_ms");
    t.deleted = row.boolean("deleted");
    t.pending = row.boolean("pending");
    return t;
}

// ---- Expense ----

QString Expense::toString() const
{
    return recordText("Expense", *this);
}
QJsonObject Expense::toJson() const
{
    return recordJson(*this);
}
QString Expense::toJsonText() const
{
    return recordJsonText(*this);
}
Expense Expense::fromRow(const SqlRow& row)
{
    Expense e;
    e.id = row.text("id");
    e.title = row.text("title");
    e.note = row.text("note");
    e.amountMinor = row.int64("amount_minor");
    e.currency = row.text("currency");
    // Read with optionalText(), like recurrence_until below, because the member is optional and
    // NULL is a valid value for it.
    e.tagId = row.optionalText("tag_id");
    e.spentOn = row.text("spent_on");
    e.recurrence = row.text("recurrence");
    e.recurrenceUntil = row.optionalText("recurrence_until");
    e.updatedAtMs = row.int64("updated_at_ms");
    e.deleted = row.boolean("deleted");
    e.pending = row.boolean("pending");
    return e;
}

// ---- WishlistItem ----

QString WishlistItem::toString() const
{
    return recordText("WishlistItem", *this);
}
QJsonObject WishlistItem::toJson() const
{
    return recordJson(*this);
}
QString WishlistItem::toJsonText() const
{
    return recordJsonText(*this);
}
// Every member is assigned from the row, so the struct's defaults, such as priority 2 and pending
// true, matter only for items built in code.
WishlistItem WishlistItem::fromRow(const SqlRow& row)
{
    WishlistItem w;
    w.id = row.text("id");
    w.title = row.text("title");
    w.note = row.text("note");
    w.amountMinor = row.int64("amount_minor");
    w.currency = row.text("currency");
    w.priority = row.int64("priority");
    w.tagId = row.optionalText("tag_id");
    w.plannedOn = row.optionalText("planned_on");
    w.purchased = row.boolean("purchased");
    w.updatedAtMs = row.int64("updated_at_ms");
    w.deleted = row.boolean("deleted");
    w.pending = row.boolean("pending");
    return w;
}

// ---- KeyValue ----

QString KeyValue::toString() const
{
    return recordText("KeyValue", *this);
}
QJsonObject KeyValue::toJson() const
{
    return recordJson(*this);
}
QString KeyValue::toJsonText() const
{
    return recordJsonText(*this);
}
KeyValue KeyValue::fromRow(const SqlRow& row)
{
    return KeyValue{row.text("key"), row.text("value")};
}

// ---- change sets ----

TagsCompanion TagsCompanion::of(const Tag& row)
{
    // Every field becomes present, so the result passes checkInsert() and bindColumns() finds
    // nothing absent. Only rowid stays unset.
    TagsCompanion c;
    c.id = row.id;
    c.name = row.name;
    c.color = row.color;
    c.icon = row.icon;
    c.sortOrder = row.sortOrder;
    c.updatedAtMs = row.updatedAtMs;
    c.deleted = row.deleted;
    c.pending = row.pending;
    return c;
}

QString TagsCompanion::toString() const
{
    return companionText("TagsCompanion", *this);
}
ColumnValues TagsCompanion::toColumns() const
{
    return companionColumns(*this);
}
void TagsCompanion::checkInsert() const
{
    companionCheck("tags", *this);
}
const std::vector<ColumnInfo>& TagsCompanion::columns()
{
    // Built on the first call, which C++ makes thread-safe for a local static, and then shared, so
    // callers may keep the reference or pointers into it.
    static const std::vector<ColumnInfo> columns = companionColumnInfo<TagsCompanion>();
    return columns;
}
void TagsCompanion::bindColumns(SqlStatement& st) const
{
    // RemoteRows::write() depends on this order matching the upsert text, which is made from
    // columns().
    bindEveryColumn("tags", st, *this);
}

ExpensesCompanion ExpensesCompanion::of(const Expense& row)
{
    ExpensesCompanion c;
    c.id = row.id;
    c.title = row.title;
    c.note = row.note;
    c.amountMinor = row.amountMinor;
    c.currency = row.currency;
    // Assigning the optional gives a present Value even when it is null, so an expense without a
    // tag writes a null tag and does not skip the column.
    c.tagId = row.tagId;
    c.spentOn = row.spentOn;
    c.recurrence = row.recurrence;
    c.recurrenceUntil = row.recurrenceUntil;
    c.updatedAtMs = row.updatedAtMs;
    c.deleted = row.deleted;
    c.pending = row.pending;
    return c;
}

QString ExpensesCompanion::toString() const
{
    return companionText("ExpensesCompanion", *this);
}
ColumnValues ExpensesCompanion::toColumns() const
{
    return companionColumns(*this);
}
void ExpensesCompanion::checkInsert() const
{
    companionCheck("expenses", *this);
}
const std::vector<ColumnInfo>& ExpensesCompanion::columns()
{
    static const std::vector<ColumnInfo> columns = companionColumnInfo<ExpensesCompanion>();
    return columns;
}
void ExpensesCompanion::bindColumns(SqlStatement& st) const
{
    bindEveryColumn("expenses", st, *this);
}
// Works on a copy and leaves this change set as it was. With only note present and a stamp of 500,
// the result has three present fields: note, updatedAtMs 500 and pending true.
ExpensesCompanion ExpensesCompanion::copyWith(std::int64_t stamp) const
{
    ExpensesCompanion c = *this;
    c.updatedAtMs = stamp;
    c.pending = true;
    return c;
}

WishlistItemsCompanion WishlistItemsCompanion::of(const WishlistItem& row)
{
    WishlistItemsCompanion c;
    c.id = row.id;
    c.title = row.title;
    c.note = row.note;
    c.amountMinor = row.amountMinor;
    c.currency = row.currency;
    c.priority = row.priority;
    c.tagId = row.tagId;
    c.plannedOn = row.plannedOn;
    c.purchased = row.purchased;
    c.updatedAtMs = row.updatedAtMs;
    c.deleted = row.deleted;
    c.pending = row.pending;
    return c;
}

QString WishlistItemsCompanion::toString() const
{
    return companionText("WishlistItemsCompanion", *this);
}
ColumnValues WishlistItemsCompanion::toColumns() const
{
    return companionColumns(*this);
}
void WishlistItemsCompanion::checkInsert() const
{
    companionCheck("wishlist_items", *this);
}
const std::vector<ColumnInfo>& WishlistItemsCompanion::columns()
{
    static const std::vector<ColumnInfo> columns = companionColumnInfo<WishlistItemsCompanion>();
    return columns;
}
void WishlistItemsCompanion::bindColumns(SqlStatement& st) const
{
    bindEveryColumn("wishlist_items", st, *this);
}
WishlistItemsCompanion WishlistItemsCompanion::copyWith(std::int64_t stamp) const
{
    WishlistItemsCompanion c = *this;
    c.updatedAtMs = stamp;
    // Replaces a false that of() may have copied from a row that was not pending.
    c.pending = true;
    return c;
}

// Only builds the change set; nothing is written here. Both required fields are arguments, so the
// result passes checkInsert().
KeyValuesCompanion KeyValuesCompanion::insert(const QString& key, const QString& value)
{
    KeyValuesCompanion c;
    c.key = key;
    c.value = value;
    return c;
}
QString KeyValuesCompanion::toString() const
{
    return companionText("KeyValuesCompanion", *this);
}
ColumnValues KeyValuesCompanion::toColumns() const
{
    return companionColumns(*this);
}
void KeyValuesCompanion::checkInsert() const
{
    companionCheck("key_values", *this);
}
const std::vector<ColumnInfo>& KeyValuesCompanion::columns()
{
    static const std::vector<ColumnInfo> columns = companionColumnInfo<KeyValuesCompanion>();
    return columns;
}
void KeyValuesCompanion::bindColumns(SqlStatement& st) const
{
    bindEveryColumn("key_values", st, *this);
}

// ---- hashes ----

std::size_t qHash(const Tag& r, std::size_t seed)
{
    // Agrees with the defaulted operator==, since both cover every field: equal records hash
    // alike. The pending flag counts too, so two copies of a tag that differ only in it are
    // different keys in a QHash or QSet.
    return recordHash(r, seed);
}
std::size_t qHash(const Expense& r, std::size_t seed)
{
    return recordHash(r, seed);
}
std::size_t qHash(const WishlistItem& r, std::size_t seed)
{
    return recordHash(r, seed);
}
std::size_t qHash(const KeyValue& r, std::size_t seed)
{
    return recordHash(r, seed);
}

} // namespace dravik
