#pragma once

// Reading records out of statements, shared by the store's operations and its whole-table
// reads. Every value is bound; only table names and conditions of our own go into the text.

#include "core/db/records.h"
#include "core/db/sql.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dravik::detail {

// Above this many ids a lookup is split over several statements (SQLite's parameter limit).
inline constexpr qsizetype kIdsPerStatement = 500;

template <typename R> QList<R> readAll(SqlStatement& s)
{
    QList<R> out;
    while (s.step())
        out.append(R::fromRow(s.row()));
    return out;
}

// The rows of `ids` that also meet `where` (ours, with `extra` bound to its placeholders
// first; none when null): a patch decodes only the rows its list can take, which matters when
// a sync answer names thousands.
template <typename R, typename... Extra>
QList<R> selectByIdsWhere(SqlConnection& db, const char* table, const QStringList& ids,
    const char* where, const Extra&... extra)
{
    QList<R> out;
    for (qsizetype start = 0; start < ids.size(); start += kIdsPerStatement) {
        const qsizetype n = std::min<qsizetype>(kIdsPerStatement, ids.size() - start);
        // Only the table and condition (ours) and the number of placeholders vary.
        std::string sql = std::string(R"(SELECT * FROM ")") + table + R"(" WHERE )";
        if (where)
            sql += std::string("(") + where + ") AND ";
        sql += R"("id" IN (?)";
        for (qsizetype i = 1; i < n; ++i)
            sql += ", ?";
        sql += ')';
        SqlStatement& s = db.cached(sql);
        int at = 1;
        (s.bind(at++, extra), ...);
        for (qsizetype i = 0; i < n; ++i)
            s.bind(at++, ids[start + i]);
        out.append(readAll<R>(s));
    }
    return out;
}

// Rows with one of `ids`, deleted ones included; no SQL for an empty list.
template <typename R>
QList<R> selectByIds(SqlConnection& db, const char* table, const QStringList& ids)
{
    return selectByIdsWhere<R>(db, table, ids, nullptr);
}

// The live expenses among these rows of the table, by rowid.
inline QHash<std::int64_t, Expense> liveExpensesByRowid(
    SqlConnection& db, const std::vector<std::int64_t>& rowids)
{
    QHash<std::int64_t, Expense> out;
    out.reserve(qsizetype(rowids.size()));
    for (std::size_t start = 0; start < rowids.size(); start += std::size_t(kIdsPerStatement)) {
        const std::size_t n = std::min(std::size_t(kIdsPerStatement), rowids.size() - start);
        // Only the number of placeholders varies.
        std::string sql = R"(SELECT *, "rowid" AS "row_number" FROM "expenses")"
                          R"( WHERE "deleted" = 0 AND "rowid" IN (?)";
        for (std::size_t i = 1; i < n; ++i)
            sql += ", ?";
        sql += ')';
        SqlStatement& fetch = db.cached(sql);
        for (std::size_t i = 0; i < n; ++i)
            fetch.bind(int(i) + 1, rowids[start + i]);
        while (fetch.step()) {
            const SqlRow row = fetch.row();
            out.insert(row.int64("row_number"), Expense::fromRow(row));
        }
    }
    return out;
}

} // namespace dravik::detail
