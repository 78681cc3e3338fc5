#pragma once

#include <QFlags>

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

} // namespace dravik
