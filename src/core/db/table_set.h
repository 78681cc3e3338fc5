#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace dravik {

// The store's tables, as a set: what a reactive query reads, what a write touches.
enum class Table : unsigned {
    tags = 1u << 0,
    expenses = 1u << 1,
    wishlistItems = 1u << 2,
    keyValues = 1u << 3,
};
Q_DECLARE_FLAGS(TableSet, Table)
Q_DECLARE_OPERATORS_FOR_FLAGS(TableSet)

inline constexpr TableSet kAllTables
    = TableSet(Table::tags) | Table::expenses | Table::wishlistItems | Table::keyValues;

// What one commit wrote: the tables it may have changed and, where the write can name them,
// the ids of every row it changed in a table. A query over a table whose rows are named can
// be brought up to date from those rows alone; any other table's queries run again in full.
struct Written {
    Written() = default;
    Written(TableSet t) // NOLINT: a plain table set means "rows unknown"
        : tables(t)
    {
    }
    Written(Table t) // NOLINT
        : tables(t)
    {
    }

    // Adds `table` with exactly these rows changed.
    Written& rows(Table table, QStringList ids)
    {
        tables |= table;
        named_.emplace_back(table, std::move(ids));
        return *this;
    }
    // The changed ids in `table`, or nullptr when they are not known.
    const QStringList* idsIn(Table table) const
    {
        for (const auto& [t, ids] : named_)
            if (t == table)
                return &ids;
        return nullptr;
    }
    explicit operator bool() const { return bool(tables); }

    TableSet tables;

private:
    std::vector<std::pair<Table, QStringList>> named_;
};

} // namespace dravik
