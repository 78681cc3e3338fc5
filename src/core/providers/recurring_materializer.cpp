/*
 * Turns regular-payment templates into stored one-off expenses. A run projects the templates over
 * the look-back window, derives an id for each occurrence, asks the store which ids it holds and
 * writes the rest one by one. The ids make a run repeatable: after a failure halfway, the next run
 * finds the rows already written and goes on with the others.
 */
#include "core/providers/recurring_materializer.h"

#include "core/db/recurring_expenses.h"
#include "core/providers/service_nodes.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_scheduler.h"
#include "core/utils/clock.h"

#include <QSet>

#include <vector>

namespace dravik {

const Provider<std::shared_ptr<RecurringMaterializer>> recurringMaterializerProvider(
    "recurringMaterializerProvider",
    [](Ref& ref) { return std::make_shared<RecurringMaterializer>(ref); });

namespace {

// Clears the busy flag however the run ends.
struct BusyGuard {
    bool& busy;
    ~BusyGuard() { busy = false; }
};

} // namespace

QCoro::Task<> RecurringMaterializer::run()
{
    if (busy_)
        co_return;
    busy_ = true;
    auto self = shared_from_this(); // stays alive until the run ends
    // Declared after `self`, so it is destroyed first and clears the flag while the object still
    // exists.
    BusyGuard guard{busy_};

    auto db = ref_.read(dbProvider);
    auto clock = ref_.read(clockProvider);
    const QList<Expense> rules = co_await db->recurringTemplatesOnce();
    if (rules.isEmpty())
        co_return;

    const std::int64_t nowMs = clock->nowMs();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::LocalTime);
    // The product is 5'184'000'000 ms, more than 32 bits hold, so lookBackSeconds has to stay a
    // 64-bit value.
    const QDateTime start
        = QDateTime::fromMSecsSinceEpoch(nowMs - lookBackSeconds * 1000, Qt::LocalTime);
    const auto occurrences
        = projectRecurring(std::vector<Expense>(rules.begin(), rules.end()), start, now);
    if (occurrences.empty())
        co_return;

    QStringList ids;
    ids.reserve(static_cast<qsizetype>(occurrences.size()));
    for (const auto& o : occurrences)
        ids.push_back(occurrenceId(o.rule.id, o.date));
    QSet<QString> present;
    for (const Expense& e : co_await db->expensesByIdsOnce(ids))
        present.insert(e.id);

    int written = 0;
    for (std::size_t i = 0; i < occurrences.size(); ++i) {
        // `ids` was filled in the order of `occurrences`, so one index serves both.
        const QString& id = ids[static_cast<qsizetype>(i)];
        if (present.contains(id))
            continue;
        const Expense& rule = occurrences[i].rule;
        ExpensesCompanion row;
        row.id = id;
        row.title = rule.title;
        row.note = rule.note;
        row.amountMinor = rule.amountMinor;
        row.currency = rule.currency;
        row.tagId = rule.tagId;
        row.spentOn = occurrences[i].date;
        // Copying the rule's own recurrence would make this row another template.
        row.recurrence = recurrence::none;
        co_await db->upsertExpense(row);
        // Should the projection yield the same id twice, the second is skipped.
        present.insert(id);
        ++written;
    }
    if (written > 0)
        ref_.read(syncSchedulerProvider)->scheduleSync();
}

} // namespace dravik
