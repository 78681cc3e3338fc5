#pragma once

#include "core/db/sql_value.h"

#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Immutable row values of the four tables, and change sets whose fields are absent or present.
// Fields follow the tables' column order; the SQL name of each is its snake_case form.

namespace dravik {

class SqlRow;
class SqlStatement;

// A column of a table: its SQL name, and whether an insert must give it.
struct ColumnInfo {
    const char* name;
    bool required;
};

// Every record:
// - fromRow() reads each column by its SQL name from the current row of a statement; for a
//   query that aliases joined columns as "t.id", pass row.withPrefix("t"). A NULL in a
//   NOT NULL column throws StoreError.
// - toString() gives "Tag(id: ..., name: ..., ...)"; toJson() the camelCase diagnostic form
//   (absent optional values are null), and toJsonText() the same in field order as text.

struct Tag {
    QString id;
    QString name;
    QString color;
    QString icon;
    std::int64_t sortOrder = 0;
    std::int64_t updatedAtMs = 0;
    bool deleted = false;
    bool pending = true;

    bool operator==(const Tag&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    QString toJsonText() const;
    static Tag fromRow(const SqlRow& row);
};

struct Expense {
    QString id;
    QString title;
    QString note;
    std::int64_t amountMinor = 0;
    QString currency;
    std::optional<QString> tagId;
    QString spentOn;
    QString recurrence = QStringLiteral("none");
    std::optional<QString> recurrenceUntil;
    std::int64_t updatedAtMs = 0;
    bool deleted = false;
    bool pending = true;

    bool operator==(const Expense&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    QString toJsonText() const;
    static Expense fromRow(const SqlRow& row);
};

struct WishlistItem {
    QString id;
    QString title;
    QString note;
    std::int64_t amountMinor = 0;
    QString currency;
    std::int64_t priority = 2;
    std::optional<QString> tagId;
    std::optional<QString> plannedOn;
    bool purchased = false;
    std::int64_t updatedAtMs = 0;
    bool deleted = false;
    bool pending = true;

    bool operator==(const WishlistItem&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    QString toJsonText() const;
    static WishlistItem fromRow(const SqlRow& row);
};

struct KeyValue {
    QString key;
    QString value;

    bool operator==(const KeyValue&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    QString toJsonText() const;
    static KeyValue fromRow(const SqlRow& row);
};

// Change sets:
// - toString() gives "ExpensesCompanion(id: Value(...), note: Value.absent(), ..., rowid: ...)".
// - toColumns() gives the present fields as (SQL column name, value), in column order.
// - checkInsert() throws IntegrityError naming, by camelCase field name, every field that
//   the table requires on insert and that is absent. Updates need no check: each present
//   value already has its column's type.
// - columns() lists every column of the table in order, the pending flag included.
// - bindColumns() binds every field in column order to parameters 1, 2, ...; an absent field
//   throws IntegrityError.

// A change-set field: absent, or present with a value (which may itself be a null optional
// for nullable columns). On insert an absent field takes the column default; on update it
// leaves the stored value alone.
template <typename T> class Value {
public:
    Value() = default;
    Value(T v)
        : value_(std::move(v))
    {
    }
    static Value absent() { return Value(); }

    bool present() const { return value_.has_value(); }
    const T& value() const { return *value_; }

    bool operator==(const Value&) const = default;

private:
    std::optional<T> value_;
};

struct TagsCompanion {
    Value<QString> id;
    Value<QString> name;
    Value<QString> color;
    Value<QString> icon;
    Value<std::int64_t> sortOrder;
    Value<std::int64_t> updatedAtMs;
    Value<bool> deleted;
    Value<bool> pending;
    std::optional<std::int64_t> rowid; // never set by the application

    // Every column of a stored row.
    static TagsCompanion of(const Tag& row);
    bool operator==(const TagsCompanion&) const = default;
    QString toString() const;
    ColumnValues toColumns() const;
    void checkInsert() const;
    static const std::vector<ColumnInfo>& columns();
    void bindColumns(SqlStatement& st) const;
};

struct ExpensesCompanion {
    Value<QString> id;
    Value<QString> title;
    Value<QString> note;
    Value<std::int64_t> amountMinor;
    Value<QString> currency;
    Value<std::optional<QString>> tagId;
    Value<QString> spentOn;
    Value<QString> recurrence;
    Value<std::optional<QString>> recurrenceUntil;
    Value<std::int64_t> updatedAtMs;
    Value<bool> deleted;
    Value<bool> pending;
    std::optional<std::int64_t> rowid;

    // Every column of a stored row.
    static ExpensesCompanion of(const Expense& row);
    bool operator==(const ExpensesCompanion&) const = default;
    QString toString() const;
    ColumnValues toColumns() const;
    void checkInsert() const;
    static const std::vector<ColumnInfo>& columns();
    void bindColumns(SqlStatement& st) const;
    // Stamps a write: `updatedAtMs` replaced, `pending` present and true, the rest unchanged.
    ExpensesCompanion copyWith(std::int64_t updatedAtMs) const;
};

struct WishlistItemsCompanion {
    Value<QString> id;
    Value<QString> title;
    Value<QString> note;
    Value<std::int64_t> amountMinor;
    Value<QString> currency;
    Value<std::int64_t> priority;
    Value<std::optional<QString>> tagId;
    Value<std::optional<QString>> plannedOn;
    Value<bool> purchased;
    Value<std::int64_t> updatedAtMs;
    Value<bool> deleted;
    Value<bool> pending;
    std::optional<std::int64_t> rowid;

    // Every column of a stored row.
    static WishlistItemsCompanion of(const WishlistItem& row);
    bool operator==(const WishlistItemsCompanion&) const = default;
    QString toString() const;
    ColumnValues toColumns() const;
    void checkInsert() const;
    static const std::vector<ColumnInfo>& columns();
    void bindColumns(SqlStatement& st) const;
    WishlistItemsCompanion copyWith(std::int64_t updatedAtMs) const;
};

struct KeyValuesCompanion {
    Value<QString> key;
    Value<QString> value;
    std::optional<std::int64_t> rowid;

    static KeyValuesCompanion insert(const QString& key, const QString& value);
    bool operator==(const KeyValuesCompanion&) const = default;
    QString toString() const;
    ColumnValues toColumns() const;
    void checkInsert() const;
    static const std::vector<ColumnInfo>& columns();
    void bindColumns(SqlStatement& st) const;
};

// Hashes over every field in field order.
std::size_t qHash(const Tag& r, std::size_t seed = 0);
std::size_t qHash(const Expense& r, std::size_t seed = 0);
std::size_t qHash(const WishlistItem& r, std::size_t seed = 0);
std::size_t qHash(const KeyValue& r, std::size_t seed = 0);

} // namespace dravik
