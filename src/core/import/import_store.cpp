#include "core/import/import_store.h"

#include "core/import/import_file.h"

#include "core/db/import_hold.h"
#include "core/db/off_thread.h"

#include <QLockFile>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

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
        auto& q
            = c.cached(R"(SELECT "spent_on", "amount_minor", "currency", "title")"
                       R"( FROM "expenses" WHERE "deleted" = 0 AND "spent_on" BETWEEN ? AND ?)");
        q.bindAll(from, to);
        while (q.step()) {
            const SqlRow r = q.row();
            keys.insert(duplicateKey(
                r.text("spent_on"), r.int64("amount_minor"), r.text("currency"), r.text("title")));
        }
        return keys;
    };
    auto task = db.transaction(std::move(read), Written());
    co_return co_await std::move(task);
}

namespace {

// A slice is about 2 ms of the worker's time in the optimised build, so a write made meanwhile
// waits well under a frame.
constexpr int kSliceRows = 500;

struct ImportBusy : StoreError {
    ImportBusy()
        : StoreError("Another import of this store is under way")
    {
    }
};

void count(ImportProgress& progress, qsizetype staged, qsizetype released)
{
    progress.done.store(int((staged + released) / 2));
}

// Slices in flight, at most two: the worker finds the next one queued as it ends one (no wait
// for the window's thread in between), and a write made meanwhile waits for two at most. Every
// slice added is awaited before the import goes on or is taken back; the first failure is kept.
class Pipeline {
public:
    std::exception_ptr failure;

    QCoro::Task<> add(QCoro::Task<> slice)
    {
        std::optional<QCoro::Task<>> older = std::exchange(previous_, std::nullopt);
        previous_.emplace(std::move(slice));
        if (older) {
            auto settling = settle(*older);
            co_await settling;
        }
    }

    QCoro::Task<> drain()
    {
        if (previous_) {
            std::optional<QCoro::Task<>> last = std::exchange(previous_, std::nullopt);
            auto settling = settle(*last);
            co_await settling;
        }
    }

private:
    QCoro::Task<> settle(QCoro::Task<>& slice)
    {
        try {
            co_await std::move(slice);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }

    std::optional<QCoro::Task<>> previous_;
};

// Deletes the retired rows of an import a slice at a time, while its claim is held. A failing
// store leaves them to the next open.
QCoro::Task<> clearRetired(AppDatabase& db)
{
    try {
        for (;;) {
            auto clear
                = [](SqlConnection& c) { return import_hold::clearRetired(c, 2 * kSliceRows); };
            auto clearing = db.transaction(std::move(clear), Written());
            if (!co_await clearing)
                break;
        }
    } catch (...) {
    }
}

// Takes an import back after a failure or a cancel; the failure goes on to the caller.
QCoro::Task<> takeBack(
    AppDatabase& db, std::shared_ptr<HeldImport> held, std::exception_ptr failure)
{
    auto discarding = discardImport(db, held);
    co_await discarding;
    if (failure)
        std::rethrow_exception(failure);
}

// Waits for the slices still in flight; after a failure or a cancel takes the import back.
// Whether the import stands.
QCoro::Task<bool> endSlices(
    AppDatabase& db, Pipeline& slices, std::shared_ptr<HeldImport> held, bool cancelled)
{
    auto draining = slices.drain();
    co_await draining;
    if (!slices.failure && !cancelled)
        co_return true;
    auto takingBack = takeBack(db, held, slices.failure);
    co_await takingBack;
    co_return false;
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
        auto notify = [](SqlConnection&) {};
        auto notifying = db.transaction(std::move(notify), Written(TableSet(Table::expenses)));
        co_await notifying;
    }

    // The rows to write, and random ids handed out in their sorted order: each slice's ids then
    // lie side by side in the key indexes, so a commit writes a few of their pages instead of
    // one per row (at 100,000 rows, a hundred times fewer). Off the window's thread: at that
    // size, tens of milliseconds.
    struct Prepared {
        QList<PlannedRow> rows;
        QStringList ids;
    };
    detail::OffThread<Prepared> preparing([rows = std::move(rows)] {
        Prepared out;
        for (const PlannedRow& r : rows)
            if (r.included && (r.problem == RowProblem::none || r.problem == RowProblem::duplicate))
                out.rows.append(r);
        out.ids.reserve(out.rows.size());
        for (qsizetype i = 0; i < out.rows.size(); ++i)
            out.ids.append(newId());
        std::sort(out.ids.begin(), out.ids.end());
        return out;
    });
    Prepared prepared = co_await preparing;
    const auto shared = std::make_shared<const QList<PlannedRow>>(std::move(prepared.rows));
    const auto fresh = std::make_shared<const QStringList>(std::move(prepared.ids));
    const auto ids = std::make_shared<const QHash<QString, QString>>(std::move(tagIds));
    const std::int64_t stamp = held->stampMs;
    const qsizetype total = shared->size();
    Pipeline slices;
    bool cancelled = false;
    for (qsizetype from = 0; from < total && !slices.failure; from += kSliceRows) {
        if (progress->cancelled.load()) {
            cancelled = true;
            break;
        }
        const qsizetype to = std::min(total, from + kSliceRows);
        // Records into `held` on the worker: the window's thread reads it once every slice
        // has ended.
        auto stage = [held, shared, ids, fresh, from, to, stamp, progress](SqlConnection& c) {
            std::int64_t first = 0;
            std::int64_t last = 0;
            QStringList made;
            for (qsizetype i = from; i < to; ++i) {
                const PlannedRow& r = shared->at(i);
                const QString& id = fresh->at(i);
                const QString tag = ids->value(tagKey(r.tagName));
                last = import_hold::stage(c, id, r.title, r.note, r.amountMinor, r.currency,
                    tag.isEmpty() ? std::optional<QString>() : std::optional<QString>(tag),
                    r.spentOn, r.recurrence, stamp);
                if (i == from)
                    first = last;
                made.append(id);
            }
            held->expenseIds.append(made);
            held->slices.append({first, last});
            count(*progress, to, 0);
        };
        QCoro::Task<> staging = db.transaction(std::move(stage), Written());
        auto next = slices.add(std::move(staging));
        co_await next;
    }
    auto ending = endSlices(db, slices, held, cancelled);
    const bool stands = co_await ending;
    co_return stands ? held : std::shared_ptr<HeldImport>();
}

QCoro::Task<bool> releaseImport(
    AppDatabase& db, std::shared_ptr<HeldImport> held, std::shared_ptr<ImportProgress> progress)
{
    const qsizetype total = held->expenseIds.size();
    Pipeline slices;
    bool cancelled = false;
    qsizetype rows = 0;
    for (qsizetype i = 0; i < held->slices.size() && !slices.failure; ++i) {
        if (progress->cancelled.load()) {
            cancelled = true;
            break;
        }
        const auto [first, last] = held->slices.at(i);
        rows += last - first + 1;
        // No notice to the store's queries: the feed learns of the import once it is whole.
        auto release = [held, first, last, i, total, rows, progress](SqlConnection& c) {
            import_hold::release(c, first, last);
            held->released = i + 1;
            count(*progress, total, rows);
        };
        QCoro::Task<> releasing = db.transaction(std::move(release), Written());
        auto next = slices.add(std::move(releasing));
        co_await next;
    }
    auto ending = endSlices(db, slices, held, cancelled);
    co_return co_await ending;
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
        auto takingBack = takeBack(db, held, failure);
        co_await takingBack;
        co_return out;
    }
    auto clearing = clearRetired(db);
    co_await clearing;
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
    auto clearing = clearRetired(db);
    co_await clearing;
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
