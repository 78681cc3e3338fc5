/*
 * Checks how a sheet's save behaves while its write waits, succeeds, fails or outlives the sheet.
 * A small sheet passes writes to the real store, and the fixture decides their fate: it blocks the
 * store's worker with a waiting transaction, or makes inserts fail through a trigger. A test sets
 * the block or the trigger before it saves, then lifts it and waits for the signals or the sync
 * count to move. A block must be lifted before the store is asked for anything else, since that
 * request would wait behind it.
 */
#include "core/providers/sheet_write.h"

#include "providers_fixture.h"
#include "support/settle.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <future>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// A sheet's model reduced to its write: `save` starts the write `make` gives, as a sheet's
// save does once its fields make a change.
class Sheet : public SheetWrite {
public:
    explicit Sheet(Session& session) { attach(session); }

    // Whether the write started; `make` is called only then.
    bool save(const std::function<QCoro::Task<>()>& make)
    {
        // Asked before `make` runs, because a QCoro task starts as soon as its function is called:
        // making it first would write to the store even when the save is turned down.
        if (!canWrite())
            return false;
        startWrite(make());
        return true;
    }
};

class SheetWriteTest : public test::ProvidersTest {
protected:
    // Holds the store's worker until `release`, so that writes wait behind it.
    void holdStore()
    {
        holding_ = true;
        // Not awaited here, as it cannot finish before the gate opens. The lambda keeps its own
        // copy of the shared future, and the empty table set says that no table changes. A test
        // can hold the store once: the promise behind the gate can be set a single time.
        held_ = db().transaction([gate = gate_](SqlConnection&) { gate.wait(); }, TableSet());
    }
    void release()
    {
        if (!holding_)
            return;
        holding_ = false;
        // Opens the gate before waiting for the held transaction; the other way round the two
        // would wait for each other forever.
        open_.set_value();
        await(std::move(held_));
    }
    void TearDown() override
    {
        // Does nothing if the test has released the store already. It matters when a failed ASSERT
        // left the test early with the worker still blocked.
        release();
        ProvidersTest::TearDown();
    }

    std::function<QCoro::Task<>()> write(const QString& id)
    {
        return [this, id] { return db().upsertExpense(expense(id, QStringLiteral("2024-03-15"))); };
    }
    // A write the store refuses: every new expense is aborted.
    void refuseWrites()
    {
        await(db().transaction(
            [](SqlConnection& c) {
                c.execute("CREATE TRIGGER refuse_insert BEFORE INSERT ON expenses"
                          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
            },
            TableSet()));
    }
    void allowWrites()
    {
        await(db().transaction(
            [](SqlConnection& c) { c.execute("DROP TRIGGER refuse_insert"); }, TableSet()));
    }
    int stored() { return int(await(db().allExpensesOnce()).size()); }

private:
    std::promise<void> open_;
    // Must stay below the promise: members are initialised in the order they are declared, and
    // this one takes its future from it.
    std::shared_future<void> gate_ = open_.get_future().share();
    QCoro::Task<> held_;
    bool holding_ = false;
};

TEST_F(SheetWriteTest, BusyWhileTheWriteRunsThenOneSyncAndOneSavedAndNoMoreWrites)
{
    Sheet sheet(*session);
    QSignalSpy busy(&sheet, &SheetWrite::busyChanged);
    QSignalSpy saved(&sheet, &SheetWrite::saved);
    holdStore();

    ASSERT_TRUE(sheet.save(write(QStringLiteral("a"))));
    EXPECT_TRUE(sheet.busy()) << "busy at once, before the store answers";
    EXPECT_FALSE(sheet.save(write(QStringLiteral("b")))) << "a second Enter";
    QCoreApplication::processEvents(); // the store is held: nothing else can land
    EXPECT_TRUE(sheet.busy());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(scheduler->calls, 0);

    release();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    EXPECT_FALSE(sheet.busy());
    EXPECT_EQ(busy.count(), 2) << "busy, then not";
    EXPECT_EQ(scheduler->calls, 1);

    // The sheet is no longer busy, yet a finished write keeps it from starting another, so one
    // sheet cannot save twice.
    EXPECT_FALSE(sheet.save(write(QStringLiteral("c")))) << "Enter while closing";
    test::settle(db());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(scheduler->calls, 1);
    EXPECT_EQ(stored(), 1);
}

TEST_F(SheetWriteTest, ARefusedWriteLeavesTheSheetOpenForAnotherTry)
{
    Sheet sheet(*session);
    QSignalSpy saved(&sheet, &SheetWrite::saved);
    refuseWrites();

    ASSERT_TRUE(sheet.save(write(QStringLiteral("a"))));
    ASSERT_TRUE(waitUntil([&] { return !sheet.busy(); }));
    // Gives a late signal or sync request the time to show up before the counts are compared with
    // zero.
    test::settle(db());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(scheduler->calls, 0) << "nothing written, nothing to sync";
    EXPECT_EQ(stored(), 0);

    allowWrites();
    ASSERT_TRUE(sheet.save(write(QStringLiteral("a"))));
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    EXPECT_EQ(scheduler->calls, 1);
    EXPECT_EQ(stored(), 1);
}

TEST_F(SheetWriteTest, ASheetClosedWhileItsWriteRunsStillHasTheWriteSynced)
{
    auto sheet = std::make_unique<Sheet>(*session);
    holdStore();
    ASSERT_TRUE(sheet->save(write(QStringLiteral("a"))));
    // With the sheet gone there is no `saved` signal to wait for, so the test watches the
    // scheduler instead. The sync request must not depend on the sheet being alive.
    sheet.reset();

    release();
    ASSERT_TRUE(waitUntil([&] { return scheduler->calls == 1; }));
    EXPECT_EQ(stored(), 1);
}

} // namespace
} // namespace dravik
