// The run's undo history against a real store file: every kind of change taken back and made
// again as ordinary stamped writes, and an undo refused once a newer version came by sync.

#include "core/providers/undo_history.h"

#include "core/providers/budget_controller.h"
#include "providers_fixture.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

using Notice = UndoHistory::Notice;
using Outcome = UndoHistory::Outcome;

// Compares the store as text before and after each step, apart from the stamps and pending flags,
// which are checked on their own. The cases are tables of functions that receive the fixture,
// hence the public section.
class UndoHistoryTest : public ProvidersTest {
public:
    // For the cases' setups.
    using ProvidersTest::db;
    using ProvidersTest::expense;
    using ProvidersTest::put;

    UndoHistory& history() { return *container->read(undoHistoryProvider); }

    static WishlistItemsCompanion plan(
        const QString& id, const QString& title = QStringLiteral("Bike"))
    {
        WishlistItemsCompanion c;
        c.id = id;
        c.title = title;
        c.note = QString();
        c.amountMinor = std::int64_t(40000);
        c.currency = QStringLiteral("RUB");
        c.priority = std::int64_t(2);
        c.purchased = false;
        return c;
    }

    // What a person sees of the rows and budgets (no stamps, no pending flag); a deleted row
    // reads as absent.
    QString seen(const QStringList& expenseIds, const QStringList& planIds)
    {
        QString out;
        // Taken by value, so that the stamp and the pending flag can be blanked in the copy. An
        // undo writes the old content with a new stamp, and without this the text after it would
        // never equal the text from before.
        for (Expense e : await(db().expensesByIdsOnce(expenseIds))) {
            if (e.deleted)
                continue;
            e.updatedAtMs = 0;
            e.pending = false;
            out += e.toJsonText() + '\n';
        }
        for (WishlistItem w : await(db().wishlistByIdsOnce(planIds))) {
            if (w.deleted)
                continue;
            w.updatedAtMs = 0;
            w.pending = false;
            out += w.toJsonText() + '\n';
        }
        // An empty text and no key both mean no budget.
        const auto budget
            = BudgetController::parse(await(db().getValue(QStringLiteral("budget.RUB"))));
        return out + QStringLiteral("budget:")
            + (budget ? QString::number(*budget) : QStringLiteral("-"));
    }
    // Every stored row is pending and stamped now: the step was an ordinary local write.
    void expectStampedNow(const QStringList& expenseIds, const QStringList& planIds)
    {
        for (const Expense& e : await(db().expensesByIdsOnce(expenseIds))) {
            EXPECT_TRUE(e.pending) << e.id.toStdString();
            EXPECT_EQ(e.updatedAtMs, clock.nowMs()) << e.id.toStdString();
        }
        for (const WishlistItem& w : await(db().wishlistByIdsOnce(planIds))) {
            EXPECT_TRUE(w.pending) << w.id.toStdString();
            EXPECT_EQ(w.updatedAtMs, clock.nowMs()) << w.id.toStdString();
        }
    }
    // A newer version of every row, as the sync engine writes one that won: not pending.
    void newerArrives(const QStringList& expenseIds)
    {
        // Changes the title, stamp and pending flag but not the deleted flag, so a deleted row
        // stays deleted in a newer version. The table is named so that the store knows what the
        // transaction changed.
        await(db().transaction(
            [expenseIds](SqlConnection& c) {
                for (const QString& id : expenseIds)
                    c.cached(
                         R"(UPDATE "expenses" SET "title" = 'Remote', "updated_at_ms" = "updated_at_ms" + 500,)"
                         R"( "pending" = 0 WHERE "id" = ?)")
                        .bindAll(id)
                        .execute();
            },
            Table::expenses));
    }
    // Keeps the stamps of successive steps apart, so a row left over from the step before cannot
    // pass as stamped now.
    void tick() { clock.advance(std::chrono::seconds(1)); }
};

// One kind of change and what it should lead to. An empty `setup` means the row or budget does not
// exist beforehand, and the id lists name the rows that the change touches.
struct Change {
    const char* name;
    std::function<void(UndoHistoryTest&)> setup;
    std::function<QCoro::Task<>(UndoHistory&)> change;
    QStringList expenseIds;
    QStringList planIds;
    Notice notice;
    bool syncs; // budgets are not synced rows
};

// Works on its own copy and leaves the id alone, so saving the result updates the stored row
// instead of adding one.
ExpensesCompanion edited(ExpensesCompanion c)
{
    c.title = QStringLiteral("Edited");
    c.amountMinor = std::int64_t(777);
    return c;
}

// The monthly repeat is what makes this a payment, and so what decides between the two deletion
// notices.
const auto monthly = [](const QString& id) {
    return UndoHistoryTest::expense(
        id, QStringLiteral("2024-03-01"), 90000, QStringLiteral("RUB"), QStringLiteral("monthly"));
};

TEST_F(UndoHistoryTest, EveryKindOfChangeIsUndoneAndRedoneAsAStampedWrite)
{
    const QString day = QStringLiteral("2024-03-10");
    // The cases share one store and one history, so each has ids of its own. That way the text of
    // a case shows its own rows, and no earlier step can disturb them.
    const std::vector<Change> changes = {
        {"add expense", {}, [=](UndoHistory& h) { return h.saveExpense(expense("a", day)); }, {"a"},
            {}, Notice::none, true},
        {"edit expense", [=](UndoHistoryTest& t) { t.put(expense("e", day)); },
            [=](UndoHistory& h) { return h.saveExpense(edited(expense("e", day))); }, {"e"}, {},
            Notice::none, true},
        {"delete expense", [=](UndoHistoryTest& t) { t.put(expense("d", day)); },
            [](UndoHistory& h) { return h.deleteExpense("d"); }, {"d"}, {}, Notice::expenseDeleted,
            true},
        {"add payment", {}, [](UndoHistory& h) { return h.saveExpense(monthly("pa")); }, {"pa"}, {},
            Notice::none, true},
        {"edit payment", [](UndoHistoryTest& t) { t.put(monthly("pe")); },
            [](UndoHistory& h) { return h.saveExpense(edited(monthly("pe"))); }, {"pe"}, {},
            Notice::none, true},
        {"delete payment", [](UndoHistoryTest& t) { t.put(monthly("pd")); },
            [](UndoHistory& h) { return h.deleteExpense("pd"); }, {"pd"}, {},
            Notice::paymentDeleted, true},
        {"add plan", {}, [](UndoHistory& h) { return h.savePlan(plan("wa")); }, {}, {"wa"},
            Notice::none, true},
        {"edit plan", [](UndoHistoryTest& t) { await(t.db().upsertWishlistItem(plan("we"))); },
            [](UndoHistory& h) { return h.savePlan(plan("we", "Better bike")); }, {}, {"we"},
            Notice::none, true},
        {"delete plan", [](UndoHistoryTest& t) { await(t.db().upsertWishlistItem(plan("wd"))); },
            [](UndoHistory& h) { return h.deletePlan("wd"); }, {}, {"wd"}, Notice::planDeleted,
            true},
        {"purchase", [](UndoHistoryTest& t) { await(t.db().upsertWishlistItem(plan("wp"))); },
            [=](UndoHistory& h) {
                // Buying writes two rows in one step: a new expense, and the plan marked as
                // purchased. A single undo must take back both, and a single redo must bring both
                // back.
                WishlistItemsCompanion bought = plan("wp");
                bought.purchased = true;
                return h.purchase(expense("bought", day, 40000), bought);
            },
            {"bought"}, {"wp"}, Notice::purchaseRecorded, true},
        {"budget", {}, [](UndoHistory& h) { return h.setBudget(Currency::rub, 5000000); }, {}, {},
            Notice::none, false},
        {"budget cleared", [](UndoHistoryTest& t) { await(t.db().setValue("budget.RUB", "123")); },
            [](UndoHistory& h) { return h.setBudget(Currency::rub, std::nullopt); }, {}, {},
            Notice::none, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Calling an empty std::function throws, so cases without a setup skip it. The text is
        // read after the setup, which makes the prepared row the state that the undo must return
        // to.
        if (c.setup)
            c.setup(*this);
        const QString before = seen(c.expenseIds, c.planIds);
        QSignalSpy noticed(&history(), &UndoHistory::noticed);
        tick();
        await(c.change(history()));
        const QString after = seen(c.expenseIds, c.planIds);
        // If the change did nothing, an undo that also did nothing would pass the comparisons
        // below.
        ASSERT_NE(before, after);
        if (c.notice == Notice::none) {
            EXPECT_EQ(noticed.count(), 0);
        } else {
            ASSERT_EQ(noticed.count(), 1);
            EXPECT_EQ(noticed.first().first().value<Notice>(), c.notice);
        }
        EXPECT_TRUE(history().canUndo());

        tick();
        // Counted after the change, whose own sync request must not be mistaken for the undo's.
        // The count is taken again before the redo for the same reason.
        int syncs = scheduler->calls;
        EXPECT_EQ(await(history().undo()), Outcome::done);
        EXPECT_EQ(seen(c.expenseIds, c.planIds), before);
        expectStampedNow(c.expenseIds, c.planIds);
        EXPECT_EQ(scheduler->calls, syncs + (c.syncs ? 1 : 0));
        EXPECT_TRUE(history().canRedo());

        tick();
        syncs = scheduler->calls;
        EXPECT_EQ(await(history().redo()), Outcome::done);
        EXPECT_EQ(seen(c.expenseIds, c.planIds), after);
        expectStampedNow(c.expenseIds, c.planIds);
        EXPECT_EQ(scheduler->calls, syncs + (c.syncs ? 1 : 0));
        EXPECT_FALSE(history().canRedo());
    }
}

TEST_F(UndoHistoryTest, StepsOnOneRowChainBackAndForthAndReachFiftyBack)
{
    const QString day = QStringLiteral("2024-03-10");
    tick();
    await(history().saveExpense(expense("x", day)));
    const QString added = seen({"x"}, {});
    // The amounts 1 to 55 make each edit a different version. With the add before and the delete
    // after, the history holds 57 steps on one row.
    for (int i = 1; i <= 55; ++i) {
        tick();
        ExpensesCompanion c = expense("x", day, i);
        await(history().saveExpense(c));
    }
    tick();
    await(history().deleteExpense("x"));
    // 56 undos take back the delete and the 55 edits, which leaves the row as first added. Each
    // undo stamps the row anew, so the next older step meets a stamp that its own change did not
    // write and must still accept it.
    for (int i = 0; i < 56; ++i) {
        tick();
        ASSERT_EQ(await(history().undo()), Outcome::done) << i;
    }
    EXPECT_EQ(seen({"x"}, {}), added);
    tick();
    EXPECT_EQ(await(history().undo()), Outcome::done); // the add: gone
    // The text for no ids at all holds just the budget, so equality means that the row reads as
    // absent.
    EXPECT_EQ(seen({"x"}, {}), seen({}, {}));
    EXPECT_EQ(await(history().undo()), Outcome::nothing);
    tick();
    EXPECT_EQ(await(history().redo()), Outcome::done);
    EXPECT_EQ(seen({"x"}, {}), added);

    // A new change forgets what could have been redone.
    tick();
    // After 57 undos and one redo, 56 steps could still be redone. This delete is a new change and
    // drops them all, so the redo below finds nothing.
    await(history().deleteExpense("x"));
    EXPECT_FALSE(history().canRedo());
    EXPECT_EQ(await(history().redo()), Outcome::nothing);
}

TEST_F(UndoHistoryTest, AnUndoOfARowANewerVersionReachedIsRefusedAndWritesNothing)
{
    const QString day = QStringLiteral("2024-03-10");
    // `change` is recorded by the history, while `elsewhere` then writes to the store behind its
    // back. The undo that follows must notice the difference.
    struct Race {
        const char* name;
        std::function<QCoro::Task<>(UndoHistoryTest&)> change;
        std::function<void(UndoHistoryTest&)> elsewhere;
        QStringList expenseIds;
        QStringList planIds;
    };
    const std::vector<Race> races = {
        {"edit, then the expense came by sync",
            [=](UndoHistoryTest& t) { return t.history().saveExpense(edited(expense("r1", day))); },
            [](UndoHistoryTest& t) { t.newerArrives({"r1"}); }, {"r1"}, {}},
        {"delete, then a newer deletion came by sync",
            [](UndoHistoryTest& t) { return t.history().deleteExpense("r2"); },
            [](UndoHistoryTest& t) { t.newerArrives({"r2"}); }, {"r2"}, {}},
        // Only the expense changed elsewhere: the plan stays bought too (one transaction).
        {"purchase, then its expense came by sync",
            [=](UndoHistoryTest& t) {
                WishlistItemsCompanion bought = plan("r3p");
                bought.purchased = true;
                return t.history().purchase(expense("r3", day, 40000), bought);
            },
            [](UndoHistoryTest& t) { t.newerArrives({"r3"}); }, {"r3"}, {"r3p"}},
        {"budget, then set by another writer",
            [](UndoHistoryTest& t) { return t.history().setBudget(Currency::rub, 1000); },
            [](UndoHistoryTest& t) { await(t.db().setValue("budget.RUB", "2000")); }, {}, {}},
    };
    // The rows that the races edit, delete or buy exist beforehand. The expense "r3" is missing
    // here because the purchase itself creates it.
    put(expense("r1", day));
    put(expense("r2", day));
    await(db().upsertWishlistItem(plan("r3p")));
    for (const Race& r : races) {
        SCOPED_TRACE(r.name);
        tick();
        await(r.change(*this));
        r.elsewhere(*this);
        // Read after the outside write, so it is the newer version that has to survive the refused
        // undo, not the state the change left.
        const QString newer = seen(r.expenseIds, r.planIds);
        QSignalSpy refused(&history(), &UndoHistory::refused);
        const int syncs = scheduler->calls;
        tick();
        EXPECT_EQ(await(history().undo()), Outcome::refused);
        EXPECT_EQ(refused.count(), 1);
        EXPECT_EQ(seen(r.expenseIds, r.planIds), newer);
        EXPECT_EQ(scheduler->calls, syncs);
        // A deleted row reads as absent, so for "r2" the text could not show a rewrite. The
        // pending flag can: a write by the undo would have set it.
        for (const Expense& e : await(db().expensesByIdsOnce(r.expenseIds)))
            EXPECT_FALSE(e.pending); // still the synced version
        // A refused step is dropped instead of moving to the redo side. Four races with one undo
        // each therefore leave the history empty, as checked after the loop.
        EXPECT_FALSE(history().canRedo());
    }
    // The refused steps are gone: nothing is left to take back.
    EXPECT_FALSE(history().canUndo());
}

// A change cannot be recognised by its stamp alone: here the versions before and after the delete
// carry the same one. The notice shows that the step was recorded, and the undo must work although
// its own write falls in that same millisecond.
TEST_F(UndoHistoryTest, AChangeWithinTheSameMillisecondIsStillRecorded)
{
    // The clock stands still: the delete's stamp equals the row's, only the flag moves.
    put(expense("s", QStringLiteral("2024-03-10")));
    QSignalSpy noticed(&history(), &UndoHistory::noticed);
    await(history().deleteExpense("s"));
    EXPECT_EQ(noticed.count(), 1);
    EXPECT_EQ(await(history().undo()), Outcome::done);
    EXPECT_FALSE(await(db().expensesByIdsOnce({"s"})).value(0).deleted);
}

} // namespace
} // namespace dravik::test
