#include "core/db/sync_refusals.h"

#include "core/db/sql.h"

#include <string>

namespace dravik::sync_refusals {

namespace {

// The only texts that go into statements besides constants.
bool isSyncedTable(const QString& table)
{
    return table == u"tags" || table == u"expenses" || table == u"wishlist_items";
}

std::string sqlName(const QString& table)
{
    return table.toStdString();
}

} // namespace

QString storeTable(const QString& wireTable)
{
    if (wireTable == u"tags" || wireTable == u"expenses")
        return wireTable;
    if (wireTable == u"wishlist")
        return QStringLiteral("wishlist_items");
    return QString();
}

void record(SqlConnection& db, const QString& table, const QString& id, std::int64_t updatedAtMs,
    const QString& error)
{
    if (!isSyncedTable(table))
        return;
    const std::string t = sqlName(table);
    SqlStatement& st
        = db.cached(R"(INSERT INTO "sync_refusals" ("table_name", "id", "updated_at_ms", "error"))"
                    R"( SELECT ?, "id", "updated_at_ms", ? FROM ")"
            + t
            + R"(" WHERE "id" = ? AND "updated_at_ms" = ? AND "pending" = 1)"
              R"( ON CONFLICT ("table_name", "id") DO UPDATE SET)"
              R"( "updated_at_ms" = excluded."updated_at_ms", "error" = excluded."error")");
    st.reset();
    st.bindAll(table, error, id, updatedAtMs).execute();
}

QSet<QString> idsIn(SqlConnection& db, const QString& table)
{
    SqlStatement& st = db.cached(R"(SELECT "id" FROM "sync_refusals" WHERE "table_name" = ?)");
    st.reset();
    st.bindAll(table);
    QSet<QString> out;
    while (st.step())
        out.insert(st.row().text("id"));
    st.reset();
    return out;
}

void forget(SqlConnection& db, const QString& table, const QString& id)
{
    SqlStatement& st
        = db.cached(R"(DELETE FROM "sync_refusals" WHERE "table_name" = ? AND "id" = ?)");
    st.reset();
    st.bindAll(table, id).execute();
}

void forgetSettled(SqlConnection& db, const QString& table, const QString& id)
{
    if (!isSyncedTable(table))
        return;
    const std::string t = sqlName(table);
    SqlStatement& st
        = db.cached(R"(DELETE FROM "sync_refusals" AS r WHERE r."table_name" = ? AND r."id" = ?)"
                    R"( AND NOT EXISTS (SELECT 1 FROM ")"
            + t
            + R"(" AS t WHERE t."id" = r."id" AND t."pending" = 1)"
              R"( AND t."updated_at_ms" = r."updated_at_ms"))");
    st.reset();
    st.bindAll(table, id).execute();
}

QList<RefusedRow> standing(SqlConnection& db)
{
    QList<RefusedRow> out;
    // Each table joined on its key: as fast as the refusals are few.
    const auto from = [&](const char* table, auto assign) {
        SqlStatement& st = db.cached(
            std::string(R"(SELECT t.*, r."error" AS "refusal_error" FROM "sync_refusals" AS r)"
                        R"( JOIN ")")
            + table
            + R"(" AS t ON t."id" = r."id" AND t."updated_at_ms" = r."updated_at_ms")"
              R"( AND t."pending" = 1 WHERE r."table_name" = ?)"
              R"( ORDER BY r."updated_at_ms", r."id")");
        st.reset();
        st.bindAll(QString::fromLatin1(table));
        while (st.step()) {
            const SqlRow row = st.row();
            RefusedRow refused;
            refused.table = QString::fromLatin1(table);
            refused.error = row.text("refusal_error");
            assign(refused, row);
            out.append(std::move(refused));
        }
        st.reset();
    };
    from("expenses", [](RefusedRow& r, const SqlRow& row) { r.expense = Expense::fromRow(row); });
    from("wishlist_items",
        [](RefusedRow& r, const SqlRow& row) { r.plan = WishlistItem::fromRow(row); });
    from("tags", [](RefusedRow& r, const SqlRow& row) { r.tag = Tag::fromRow(row); });
    return out;
}

} // namespace dravik::sync_refusals

namespace dravik {

QString RefusedRow::id() const
{
    return expense ? expense->id : plan ? plan->id : tag ? tag->id : QString();
}

} // namespace dravik
