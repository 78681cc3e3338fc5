#include "core/import/import_store.h"

#include "core/import/import_file.h"

#include "core/db/import_hold.h"

#include <QLockFile>
#include <QUuid>

#include <algorithm>
#include <exception>

namespace dravik::import {

namespace {

struct Cancelled { };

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

namespace {

// A slice is about 2 ms of the worker's time in the optimised build (so a write made
// meanwhile waits well under a frame), and the import makes one round trip through the
// window's thread per slice.
constexpr int kSliceRows = 500;

struct ImportBusy : StoreError {
    ImportBusy()
        : StoreError("Another import of this store is under way")
    {
    }
};

struct Staged {
    QStringList ids;
    std::int64_t first = 0;
    std::int64_t last = 0;
};

void count(ImportProgress& progress, qsizetype staged, qsizetype released)
{
    progress.done.store(int((staged + released) / 2));
}

} // namespace

QCoro::Task<std::shared_ptr<HeldImport>> stageImport(AppDatabase& db, QList<PlannedRow> rows,
    QHash<QString, QString> tagIds, std::shared_ptr<ImportProgress> progress)
{
    auto held = std::make_shared<HeldImport>();
    held->stampMs = db.nowMs();
    // The claim, and whatever an import of this process left when the store failed under it.
    auto claim = [held](SqlConnection& c) {
        std::unique_ptr<QLockFile> lock = import_hold::tryClaim(c);
        if (!lock)
            throw ImportBusy();
        held->claim = std::move(lock);
        return import_hold::discardAll(c);
    };
    auto claiming = db.transaction(std::move(claim), Written());
    if (co_await claiming) {
        auto notify = [](SqlConnection&) { };
        auto notifying = db.transaction(std::move(notify), Written(TableSet(Table::expenses)));
        co_await notifying;
    }

    QList<PlannedRow> taken;
    for (PlannedRow& r : rows)
        if (r.included && (r.problem == RowProblem::none || r.problem == RowProblem::duplicate))
            taken.append(std::move(r));
    rows.clear();
    const auto shared = std::make_shared<const QList<PlannedRow>>(std::move(taken));
    const auto ids = std::make_shared<const QHash<QString, QString>>(std::move(tagIds));
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        for (qsizetype from = 0; from < shared->size(); from += kSliceRows) {
            if (progress->cancelled.load()) {
                cancelled = true;
                break;
            }
            const qsizetype to = std::min(shared->size(), from + kSliceRows);
            const std::int64_t stamp = held->stampMs;
            auto stage = [shared, ids, from, to, stamp](SqlConnection& c) {
                Staged out;
                for (qsizetype i = from; i < to; ++i) {
                    const PlannedRow& r = shared->at(i);
                    const QString id = newId();
                    const QString tag = ids->value(tagKey(r.tagName));
                    const std::int64_t at = import_hold::stage(c, id, r.title, r.note,
                        r.amountMinor, r.currency,
                        tag.isEmpty() ? std::optional<QString>() : std::optional<QString>(tag),
                        r.spentOn, r.recurrence, stamp);
                    if (i == from)
                        out.first = at;
                    out.last = at;
                    out.ids.append(id);
                }
                return out;
            };
            auto staging = db.transaction(std::move(stage), Written());
            Staged staged = co_await staging;
            held->expenseIds.append(staged.ids);
            held->slices.append({staged.first, staged.last});
            count(*progress, held->expenseIds.size(), 0);
        }
    } catch (...) {
        // Awaiting is not allowed in a handler: the import is taken back below.
        failure = std::current_exception();
    }
    if (failure || cancelled) {
        auto discarding = discardImport(db, held);
        co_await discarding;
        if (failure)
            std::rethrow_exception(failure);
        co_return std::shared_ptr<HeldImport>();
    }
    co_return held;
}

QCoro::Task<bool> releaseImport(
    AppDatabase& db, std::shared_ptr<HeldImport> held, std::shared_ptr<ImportProgress> progress)
{
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        qsizetype rows = 0;
        for (qsizetype i = 0; i < held->slices.size(); ++i) {
            if (progress->cancelled.load()) {
                cancelled = true;
                break;
            }
            const auto [first, last] = held->slices.at(i);
            // No notice to the store's queries: the feed learns of the import once it is whole.
            auto release = [first, last](SqlConnection& c) { import_hold::release(c, first, last); };
            auto releasing = db.transaction(std::move(release), Written());
            co_await releasing;
            held->released = i + 1;
            rows += last - first + 1;
            count(*progress, held->expenseIds.size(), rows);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || cancelled) {
        auto discarding = discardImport(db, held);
        co_await discarding;
        if (failure)
            std::rethrow_exception(failure);
        co_return false;
    }
    co_return true;
}

QCoro::Task<ImportOutcome> finishImport(AppDatabase& db, std::shared_ptr<HeldImport> held,
    QList<NewTag> newTags, std::shared_ptr<ImportProgress> progress)
{
    const std::int64_t now = held->stampMs;
    auto finish = [newTags, progress, now](SqlConnection& c) {
        if (progress->cancelled.load())
            throw Cancelled{};
        QStringList made;
        auto& tagInsert = c.cached(R"(INSERT INTO "tags" ("id", "name", "color", "icon",)"
                                   R"( "sort_order", "updated_at_ms", "deleted", "pending"))"
                                   R"( VALUES (?, ?, ?, '', 100, ?, 0, 1))");
        for (const NewTag& t : newTags) {
            tagInsert.reset();
            tagInsert.bindAll(t.id, t.name, t.color, now).execute();
            made.append(t.id);
        }
        import_hold::forgetAll(c);
        return made;
    };
    ImportOutcome out;
    std::exception_ptr failure;
    try {
        auto finishing
            = db.transaction(std::move(finish), Written(TableSet(Table::expenses) | Table::tags));
        out.tagIds = co_await finishing;
    } catch (const Cancelled&) {
        out.cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || out.cancelled) {
        auto discarding = discardImport(db, held);
        co_await discarding;
        if (failure)
            std::rethrow_exception(failure);
        co_return out;
    }
    held->claim.reset();
    out.expenseIds = std::move(held->expenseIds);
    out.stampMs = now;
    co_return out;
}

QCoro::Task<> discardImport(AppDatabase& db, std::shared_ptr<HeldImport> held)
{
    if (!held->claim)
        co_return;
    try {
        const bool seen = held->released > 0;
        for (; held->released > 0; --held->released) {
            const auto [first, last] = held->slices.at(held->released - 1);
            auto unrelease
                = [first, last](SqlConnection& c) { import_hold::unrelease(c, first, last); };
            auto deleting = db.transaction(std::move(unrelease), Written());
            co_await deleting;
        }
        auto forget = [](SqlConnection& c) { import_hold::forgetAll(c); };
        // The released rows may have shown in a list that ran again meanwhile.
        auto forgetting = db.transaction(
            std::move(forget), seen ? Written(TableSet(Table::expenses)) : Written());
        co_await forgetting;
    } catch (...) {
        // The store failed: what stays is taken back at its next open.
    }
    held->claim.reset();
}

QCoro::Task<ImportOutcome> writeImport(AppDatabase& db, QList<PlannedRow> rows,
    QHash<QString, QString> tagIds, QList<NewTag> newTags, std::shared_ptr<ImportProgress> progress)
{
    ImportOutcome cancelled;
    cancelled.cancelled = true;
    auto staging = stageImport(db, std::move(rows), std::move(tagIds), progress);
    const std::shared_ptr<HeldImport> held = co_await staging;
    if (!held)
        co_return cancelled;
    auto releasing = releaseImport(db, held, progress);
    if (!co_await releasing)
        co_return cancelled;
    auto finishing = finishImport(db, held, std::move(newTags), progress);
    co_return co_await finishing;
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
