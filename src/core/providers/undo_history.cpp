/*
 * Makes changes to expenses, plans and budgets and keeps each as a step that can be taken back or
 * made again. Row changes go through track, which queues the write between two reads, then finish,
 * which compares the reads, then push. setBudget does its own comparison before push. undo and
 * redo share step, which writes one side of the newest step and moves it to the other stack.
 * stamps_ links them: push and step record there the stamp last known for each row, and step sends
 * it along with the rows it wants back.
 */
#include "core/providers/undo_history.h"

#include "core/providers/budget_controller.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_scheduler.h"

#include <exception>

namespace dravik {

namespace {

// The pointer leads into `rows`, so it holds only while that list lives unchanged; null means no
// row has the id.
template <typename R> const R* findById(const QList<R>& rows, const QString& id)
{
    for (const R& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

} // namespace

UndoHistory::UndoHistory(Ref ref, QObject* parent)
    : QObject(parent)
    , ref_(std::move(ref))
{
}

// The prefix keeps an expense and a plan with equal ids apart in stamps_. An expense "a1" gives
// "expenses/a1", a plan "a1" gives "wishlist_items/a1".
QString UndoHistory::key(const Row& row)
{
    if (const auto* e = std::get_if<Expense>(&row))
        return QStringLiteral("expenses/") + e->id;
    return QStringLiteral("wishlist_items/") + std::get<WishlistItem>(row).id;
}

std::int64_t UndoHistory::stamp(const Row& row)
{
    return std::visit([](const auto& r) { return r.updatedAtMs; }, row);
}

UndoHistory::Reads UndoHistory::read(
    AppDatabase& db, const QStringList& expenseIds, const QStringList& planIds)
{
    return Reads{db.expensesByIdsOnce(expenseIds), db.wishlistByIdsOnce(planIds)};
}

QCoro::Task<> UndoHistory::track(Notice notice, QStringList expenseIds, QStringList planIds,
    std::function<QCoro::Task<>(AppDatabase&)> start)
{
    auto db = ref_.read(dbProvider);
    // Tasks start at once: the three jobs are queued here, one after the other.
    Reads before = read(*db, expenseIds, planIds);
    // Must stay between the two reads: started earlier, the write would already show in `before`;
    // started later, it would be absent from `after`, and finish would find no difference to
    // record.
    QCoro::Task<> write = start(*db);
    Reads after = read(*db, expenseIds, planIds);
    return finish(
        QPointer<UndoHistory>(this), notice, std::move(before), std::move(write), std::move(after));
}

// Works through `self` because the history may go while the tasks run; the write is still awaited
// then, but no step is kept.
QCoro::Task<> UndoHistory::finish(
    QPointer<UndoHistory> self, Notice notice, Reads before, QCoro::Task<> write, Reads after)
{
    // Every task is awaited, whatever fails, so none is left behind while its job runs.
    QList<Expense> expensesBefore, expensesAfter;
    QList<WishlistItem> plansBefore, plansAfter;
    bool readsFailed = false;
    std::exception_ptr failure;
    try {
        expensesBefore = co_await std::move(before.expenses);
    } catch (...) {
        readsFailed = true;
    }
    try {
        plansBefore = co_await std::move(before.plans);
    } catch (...) {
        readsFailed = true;
    }
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        expensesAfter = co_await std::move(after.expenses);
    } catch (...) {
        readsFailed = true;
    }
    try {
        plansAfter = co_await std::move(after.plans);
    } catch (...) {
        readsFailed = true;
    }
    // A failed write reaches the caller. A failed read does not, as the write itself went through:
    // the change stands and merely gets no undo step.
    if (failure)
        std::rethrow_exception(failure);
    if (readsFailed || !self)
        co_return;

    Step s;
    s.notice = notice;
    // Adds a row to the step if the write changed it. With equal stamps the rows are compared in
    // full, except for `pending`, which is copied over first so that a difference in that flag
    // alone does not count as a change.
    auto add = [&s](const auto& now, const auto* was) {
        // Not written: the same row (a stamp alone can repeat within a millisecond).
        if (was && was->updatedAtMs == now.updatedAtMs) {
            auto same = *was;
            same.pending = now.pending;
            if (same == now)
                return;
        }
        auto earlier = now;
        if (was)
            earlier = *was;
        else
            earlier.deleted = true; // a new row: taking it back deletes it
        s.rows.append(RowChange{earlier, now});
    };
    for (const Expense& e : expensesAfter) {
        const Expense* was = findById(expensesBefore, e.id);
        add(e, was);
        // Deleting an expense that recurs gets its own notice in place of the plain one.
        if (notice == Notice::expenseDeleted && was && was->recurrence != QLatin1String("none"))
            s.notice = Notice::paymentDeleted;
    }
    for (const WishlistItem& w : plansAfter)
        add(w, findById(plansBefore, w.id));
    if (s.rows.isEmpty())
        co_return;
    // Copied out because the step is moved away on the next line.
    const Notice said = s.notice;
    self->push(std::move(s));
    if (said != Notice::none)
        emit self->noticed(said);
}

// Takes a new change: its rows' stamps become the known ones, the oldest steps beyond kDepth are
// dropped, and redo is emptied, since its steps no longer follow from the present state.
void UndoHistory::push(Step s)
{
    for (const RowChange& r : s.rows)
        stamps_.insert(key(r.after), stamp(r.after));
    undo_.push_back(std::move(s));
    while (undo_.size() > std::size_t(kDepth))
        undo_.pop_front();
    redo_.clear();
    emit changed();
}

QCoro::Task<> UndoHistory::saveExpense(ExpensesCompanion changes)
{
    // Taken before `changes` is moved into the lambda below.
    const QString id = changes.id.present() ? changes.id.value() : QString();
    return track(Notice::none, {id}, {},
        [changes = std::move(changes)](AppDatabase& db) { return db.upsertExpense(changes); });
}

QCoro::Task<> UndoHistory::deleteExpense(QString id)
{
    return track(Notice::expenseDeleted, {id}, {},
        [id](AppDatabase& db) { return db.softDeleteExpense(id); });
}

QCoro::Task<> UndoHistory::savePlan(WishlistItemsCompanion changes)
{
    const QString id = changes.id.present() ? changes.id.value() : QString();
    return track(Notice::none, {}, {id},
        [changes = std::move(changes)](AppDatabase& db) { return db.upsertWishlistItem(changes); });
}

QCoro::Task<> UndoHistory::deletePlan(QString id)
{
    return track(Notice::planDeleted, {}, {id},
        [id](AppDatabase& db) { return db.softDeleteWishlistItem(id); });
}

// Both rows land in one step, so a single undo takes back the new expense and restores the plan
// together.
QCoro::Task<> UndoHistory::purchase(ExpensesCompanion expense, WishlistItemsCompanion item)
{
    const QString expenseId = expense.id.present() ? expense.id.value() : QString();
    const QString planId = item.id.present() ? item.id.value() : QString();
    return track(Notice::purchaseRecorded, {expenseId}, {planId},
        [expense = std::move(expense), item = std::move(item)](
            AppDatabase& db) { return db.purchaseWishlistItem(expense, item); });
}

QCoro::Task<> UndoHistory::setBudget(Currency currency, std::optional<std::int64_t> amountMinor)
{
    // An amount below 1 means no budget: 0 is treated like an empty value, both in the write and
    // in the comparison that follows.
    if (amountMinor && *amountMinor < 1)
        amountMinor.reset();
    QPointer<UndoHistory> self(this);
    const Ref ref = ref_;
    auto db = ref.read(dbProvider);
    // Started before the write so that it fetches the old value, the one an undo has to return to.
    auto reading = db->getValue(BudgetController::key(currency));
    auto writing = ref.controller(budgetProvider).setBudget(currency, amountMinor);
    const std::optional<QString> stored = co_await std::move(reading);
    co_await std::move(writing);
    const auto before = BudgetController::parse(stored);
    // Setting the budget it already had leaves no step, so undo never appears to do nothing.
    if (!self || before == amountMinor)
        co_return;
    Step s;
    s.budget = BudgetChange{currency, before, amountMinor};
    self->push(std::move(s));
}

QCoro::Task<UndoHistory::Outcome> UndoHistory::undo()
{
    return step(QPointer<UndoHistory>(this), true);
}

QCoro::Task<UndoHistory::Outcome> UndoHistory::redo()
{
    return step(QPointer<UndoHistory>(this), false);
}

QCoro::Task<UndoHistory::Outcome> UndoHistory::step(QPointer<UndoHistory> self, bool back)
{
    // busy_ admits one undo or redo at a time; a second call while the first waits on the store
    // returns `nothing`.
    if (!self || self->busy_ || !self->ref_.mounted())
        co_return Outcome::nothing;
    std::deque<Step>& from = back ? self->undo_ : self->redo_;
    if (from.empty())
        co_return Outcome::nothing;
    const Step s = from.back();
    const Ref ref = self->ref_;
    self->busy_ = true;
    Outcome outcome = Outcome::failed;
    std::optional<std::int64_t> written;
    try {
        auto db = ref.read(dbProvider);
        if (s.budget) {
            const BudgetChange& b = *s.budget;
            auto reading = db->getValue(BudgetController::key(b.currency));
            const std::optional<QString> text = co_await std::move(reading);
            const auto stored = BudgetController::parse(text);
            // Goes ahead only if the stored budget is what this step left behind. For a change
            // from 500 to 800, undo needs 800 stored and writes 500, and redo needs 500 and writes
            // 800; if 900 was set elsewhere meanwhile, undo is refused.
            if (stored != (back ? b.after : b.before)) {
                outcome = Outcome::refused;
            } else {
                auto writing = ref.controller(budgetProvider)
                                   .setBudget(b.currency, back ? b.before : b.after);
                co_await std::move(writing);
                outcome = Outcome::done;
            }
        } else {
            QList<RowVersion> versions;
            for (const RowChange& r : s.rows) {
                const Row& target = back ? r.before : r.after;
                // The stamp comes from stamps_, not from the step, because an undo or redo since
                // then may have stamped the row anew; -1 stands for a row with no recorded stamp.
                versions.append(RowVersion{target, self->stamps_.value(key(target), -1)});
            }
            auto putting = db->putBackRows(std::move(versions));
            written = co_await std::move(putting);
            outcome = written ? Outcome::done : Outcome::refused;
            if (written && ref.mounted())
                ref.read(syncSchedulerProvider)->scheduleSync();
        }
    } catch (...) {
        outcome = Outcome::failed;
    }
    if (!self)
        co_return outcome;
    self->busy_ = false;
    std::deque<Step>& source = back ? self->undo_ : self->redo_;
    std::deque<Step>& target = back ? self->redo_ : self->undo_;
    if (outcome == Outcome::done) {
        // The write gave the rows a new stamp, which the next step on them must expect. A row
        // saved at 100 and undone at 150 is known by 150, for the redo and for older steps on the
        // same row alike.
        if (written)
            for (const RowChange& r : s.rows)
                self->stamps_.insert(key(r.after), *written);
        source.pop_back();
        target.push_back(s);
        emit self->changed();
    } else if (outcome == Outcome::refused) {
        // It can never be written now: the next undo goes on to the change before it.
        source.pop_back();
        emit self->changed();
        emit self->refused();
    }
    // After `failed` both stacks are as this call found them, so the same step can be tried again.
    co_return outcome;
}

// The node's shared pointer owns the history; running tasks hold only a QPointer and do not keep
// it alive.
const Provider<std::shared_ptr<UndoHistory>> undoHistoryProvider(
    "undoHistoryProvider", [](Ref& ref) { return std::make_shared<UndoHistory>(ref); });

} // namespace dravik
