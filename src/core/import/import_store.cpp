#include "core/import/import_store.h"

#include "core/import/import_file.h"

#include <QUuid>

namespace dravik::import {

namespace {

struct Cancelled { };

constexpr int kBatch = 2000;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QCoro::Task<QList<Tag>> liveTags(AppDatabase& db)
{
    auto read = [](SqlConnection& c) {
        QList<Tag> tags;
        auto& q = c.cached(R"(SELECT * FROM "tags" WHERE "deleted" = 0 ORDER BY "sort_order")");
        while (q.step())
            tags.append(Tag::fromRow(q.row()));
        return tags;
    };
    auto task = db.transaction(std::move(read), Written());
    co_return co_await std::move(task);
}

QCoro::Task<QSet<QString>> duplicateKeysBetween(AppDatabase& db, QString from, QString to)
{
    auto read = [from, to](SqlConnection& c) {
        QSet<QString> keys;
        auto& q = c.cached(R"(SELECT "spent_on", "amount_minor", "currency", "title")"
                           R"( FROM "expenses" WHERE "deleted" = 0 AND "spent_on" BETWEEN ? AND ?)");
        q.bindAll(from, to);
        while (q.step()) {
            const SqlRow r = q.row();
            keys.insert(duplicateKey(r.text("spent_on"), r.int64("amount_minor"), r.text("currency"), r.text("title")));
        }
        return keys;
    };
    auto task = db.transaction(std::move(read), Written());
    co_return co_await std::move(task);
}

QCoro::Task<ImportOutcome> writeImport(AppDatabase& db, QList<PlannedRow> rows,
    QHash<QString, QString> tagIds, QList<NewTag> newTags, std::shared_ptr<ImportProgress> progress)
{
    const std::int64_t now = db.nowMs();
    auto write = [rows = std::move(rows), tagIds = std::move(tagIds), newTags = std::move(newTags),
                     progress, now](SqlConnection& c) {
        ImportOutcome out;
        out.stampMs = now;
        auto& tagInsert = c.cached(R"(INSERT INTO "tags" ("id", "name", "color", "icon",)"
                                   R"( "sort_order", "updated_at_ms", "deleted", "pending"))"
                                   R"( VALUES (?, ?, ?, '', 100, ?, 0, 1))");
        for (const NewTag& t : newTags) {
            tagInsert.reset();
            tagInsert.bindAll(t.id, t.name, t.color, now).execute();
            out.tagIds.append(t.id);
        }
        auto& insert = c.cached(R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor",)"
                                R"( "currency", "tag_id", "spent_on", "recurrence", "updated_at_ms",)"
                                R"( "deleted", "pending") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1))");
        int n = 0;
        for (const PlannedRow& r : rows) {
            if (!r.included || (r.problem != RowProblem::none && r.problem != RowProblem::duplicate))
                continue;
            if (n % kBatch == 0 && progress->cancelled.load())
                throw Cancelled{};
            const QString id = newId();
            const QString tag = tagIds.value(tagKey(r.tagName));
            insert.reset();
            insert.bindAll(id, r.title, r.note, r.amountMinor, r.currency,
                      tag.isEmpty() ? std::optional<QString>() : std::optional<QString>(tag),
                      r.spentOn, r.recurrence, now)
                .execute();
            out.expenseIds.append(id);
            progress->done.store(++n);
        }
        if (progress->cancelled.load())
            throw Cancelled{};
        return out;
    };
    try {
        auto task = db.transaction(std::move(write), Written(TableSet(Table::expenses) | Table::tags));
        co_return co_await std::move(task);
    } catch (const Cancelled&) {
        ImportOutcome cancelled;
        cancelled.cancelled = true;
        co_return cancelled;
    }
}

QCoro::Task<int> undoImport(AppDatabase& db, ImportOutcome outcome)
{
    const std::int64_t now = db.nowMs();
    auto undo = [outcome, now](SqlConnection& c) {
        int kept = 0;
        auto& exp = c.cached(R"(UPDATE "expenses" SET "deleted" = 1, "pending" = 1,)"
                             R"( "updated_at_ms" = ? WHERE "id" = ? AND "updated_at_ms" = ?)"
                             R"( AND "deleted" = 0)");
        for (const QString& id : outcome.expenseIds) {
            exp.reset();
            exp.bindAll(now, id, outcome.stampMs).execute();
            kept += c.changes() == 0;
        }
        auto& tag = c.cached(R"(UPDATE "tags" SET "deleted" = 1, "pending" = 1,)"
                             R"( "updated_at_ms" = ? WHERE "id" = ? AND "updated_at_ms" = ?)");
        for (const QString& id : outcome.tagIds) {
            tag.reset();
            tag.bindAll(now, id, outcome.stampMs).execute();
        }
        return kept;
    };
    auto task = db.transaction(std::move(undo), Written(TableSet(Table::expenses) | Table::tags));
    co_return co_await std::move(task);
}

} // namespace dravik::import
