#pragma once

#include "core/db/database.h"
#include "core/state/state.h"
#include "core/utils/money.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace dravik {

// The changes the person made in this run, each with its rows as they were before and after,
// so that the most recent can be undone and then redone. Screens write through it instead of
// the store, for every change a person can take back: saves and deletes of expenses, regular
// payments and plans, purchases, budgets.
//
// An undo or a redo is an ordinary local write (a fresh stamp, pending, then a sync is asked
// for). It writes only while every row still has the stamp this history last left on it: a
// row changed since (a newer version came by sync, or it was changed by something that does
// not write through here) is left alone, the step stays where it was and `refused` is
// signalled.
class UndoHistory : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)

public:
    // What a message bar says after a change (the changes that need no word: none).
    enum class Notice { none, expenseDeleted, paymentDeleted, planDeleted, purchaseRecorded };
    Q_ENUM(Notice)
    enum class Outcome { done, nothing, refused, failed };
    // How many changes are kept; older ones are forgotten.
    static constexpr int kDepth = 100;

    explicit UndoHistory(Ref ref, QObject* parent = nullptr);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // The writes, recorded once written; a failed one reaches the caller and records nothing.
    // A new change forgets what could have been redone.
    QCoro::Task<> saveExpense(ExpensesCompanion changes);
    QCoro::Task<> deleteExpense(QString id);
    QCoro::Task<> savePlan(WishlistItemsCompanion changes);
    QCoro::Task<> deletePlan(QString id);
    QCoro::Task<> purchase(ExpensesCompanion expense, WishlistItemsCompanion item);
    QCoro::Task<> setBudget(Currency currency, std::optional<std::int64_t> amountMinor);

    // The most recent change taken back, or the last one taken back made again. One at a
    // time: while one runs another call does nothing.
    QCoro::Task<Outcome> undo();
    QCoro::Task<Outcome> redo();

signals:
    void changed();
    // A change was written that the person should hear of (with a way to undo it).
    void noticed(dravik::UndoHistory::Notice notice);
    // An undo or redo was not written: a row changed since.
    void refused();

private:
    using Row = std::variant<Expense, WishlistItem>;
    struct RowChange {
        Row before;
        Row after;
    };
    struct BudgetChange {
        Currency currency = Currency::rub;
        std::optional<std::int64_t> before;
        std::optional<std::int64_t> after;
    };
    struct Step {
        Notice notice = Notice::none;
        QList<RowChange> rows;
        std::optional<BudgetChange> budget;
    };
    struct Reads {
        QCoro::Task<QList<Expense>> expenses;
        QCoro::Task<QList<WishlistItem>> plans;
    };

    Reads read(AppDatabase& db, const QStringList& expenseIds, const QStringList& planIds);
    // Reads the rows, runs the write `start` makes, reads them again: all queued at once, so
    // nothing else runs on the store between them.
    QCoro::Task<> track(Notice notice, QStringList expenseIds, QStringList planIds,
        std::function<QCoro::Task<>(AppDatabase&)> start);
    static QCoro::Task<> finish(
        QPointer<UndoHistory> self, Notice notice, Reads before, QCoro::Task<> write, Reads after);
    static QCoro::Task<Outcome> step(QPointer<UndoHistory> self, bool back);
    void push(Step step);
    static QString key(const Row& row);
    static std::int64_t stamp(const Row& row);

    Ref ref_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    // The stamp this history last left on each row it wrote, by table and id.
    QHash<QString, std::int64_t> stamps_;
    bool busy_ = false;
};

extern const Provider<std::shared_ptr<UndoHistory>> undoHistoryProvider;

} // namespace dravik
