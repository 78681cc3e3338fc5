#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace dravik {

// One value bound to a statement parameter. std::monostate is SQL NULL.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

inline SqlValue toSqlValue(const QString& v)
{
    return v;
}
inline SqlValue toSqlValue(std::int64_t v)
{
    return v;
}
inline SqlValue toSqlValue(bool v)
{
    return std::int64_t(v ? 1 : 0);
}
inline SqlValue toSqlValue(const std::optional<QString>& v)
{
    return v ? SqlValue(*v) : SqlValue(std::monostate{});
}

// A present column of a change set: its SQL name and the value to write.
struct ColumnValue {
    std::string_view column;
    SqlValue value;

    bool operator==(const ColumnValue&) const = default;
};
using ColumnValues = std::vector<ColumnValue>;

} // namespace dravik
