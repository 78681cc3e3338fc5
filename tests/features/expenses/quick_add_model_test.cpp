/*
 * Drives QuickAddModel against the fixture's database and checks what reaches the expenses table,
 * how often the model reports success and how often the scheduler is called. A model starts empty
 * for a new expense, or from a stored row turned into a variant for an edit. Saving and removing
 * finish later, so the tests wait on a signal spy first and then settle the database before they
 * count.
 */
#include "features/expenses/quick_add_model.h"

#include "core/providers/providers_fixture.h"
#include "presentation/expense_variant.h"
#include "support/settle.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

class QuickAddModelTest : public test::ProvidersTest {
protected:
    QList<Expense> stored() { return await(db().allExpensesOnce()); }
};

TEST_F(QuickAddModelTest, ADoubleEnterSavesOnceAndAnEditDeletesOnce)
{
    QuickAddModel add(*session);
    add.start({}, {}, {});
    add.setAmount(QStringLiteral("120"));
    add.setTitle(QStringLiteral("Bread"));
    QSignalSpy saved(&add, &QuickAddModel::saved);
    add.save();
    // Called before the first save has been answered, so this call meets a model that is still
    // busy.
    add.save();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    add.save(); // Enter again while the sheet closes
    // Settling gives a second write time to land; without it the counts below could pass too
    // early.
    test::settle(db());
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(stored().size(), 1);
    // 120 roubles are held in minor units: 120 × 100 = 12000.
    EXPECT_EQ(stored().front().amountMinor, 12000);
    EXPECT_EQ(scheduler->calls, 1);

    const Expense bread = stored().front();
    QuickAddModel edit(*session);
    edit.start(expenseToVariant(bread), {}, {});
    // A removal reports through the same saved signal, so that is the one to count here.
    QSignalSpy removed(&edit, &QuickAddModel::saved);
    edit.remove();
    edit.remove();
    ASSERT_TRUE(waitUntil([&] { return removed.count() == 1; }));
    test::settle(db());
    EXPECT_EQ(removed.count(), 1);
    // Removal is a soft delete: the row is still found by its id, with deleted set.
    EXPECT_TRUE(await(db().expensesByIdsOnce({bread.id})).value(0).deleted);
    // The count runs on from the first half: one call for the save, one for the removal.
    EXPECT_EQ(scheduler->calls, 2);
}

TEST_F(QuickAddModelTest, ARefusedSaveKeepsTheSheetAsItWas)
{
    // The trigger aborts inserts inside SQLite, so the save passes the model's own checks and
    // fails in the store.
    await(db().transaction(
        [](SqlConnection& c) {
            c.execute("CREATE TRIGGER refuse_insert BEFORE INSERT ON expenses"
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        },
        TableSet()));
    QuickAddModel add(*session);
    add.start({}, {}, {});
    add.setAmount(QStringLiteral("120"));
    add.setTitle(QStringLiteral("Bread"));
    QSignalSpy saved(&add, &QuickAddModel::saved);
    QSignalSpy busy(&add, &QuickAddModel::busyChanged);
    add.save();
    ASSERT_TRUE(waitUntil([&] { return busy.count() == 2; })) << "busy, then not";
    test::settle(db());
    EXPECT_FALSE(add.busy());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(add.amount(), QStringLiteral("120"));
    EXPECT_EQ(scheduler->calls, 0);

    await(db().transaction(
        [](SqlConnection& c) { c.execute("DROP TRIGGER refuse_insert"); }, TableSet()));
    add.save();
    EXPECT_TRUE(waitUntil([&] { return saved.count() == 1; })) << "another try";
    EXPECT_EQ(stored().size(), 1);
}

// The sheet's toggle has two sides; a code of an older store ("EUR", read as roubles) stays
// as it is through an edit that leaves the toggle alone, and a daily rule stays daily.
TEST_F(QuickAddModelTest, AnEditKeepsACurrencyAndARecurrenceTheToggleAndMenuDoNotHave)
{
    ExpensesCompanion c;
    c.id = QStringLiteral("eur-rule");
    c.title = QStringLiteral("Gym");
    c.amountMinor = std::int64_t(900);
    c.currency = QStringLiteral("EUR");
    c.spentOn = QStringLiteral("2026-03-01");
    c.recurrence = QStringLiteral("daily");
    await(db().upsertExpense(c));
    // Both edits below start from this one snapshot, so the second opens with EUR again whatever
    // the first has written.
    const Expense stored = await(db().expensesByIdsOnce({c.id.value()})).value(0);

    const auto edit = [&](const QString& currency) {
        QuickAddModel model(*session);
        model.start(expenseToVariant(stored), {}, {});
        EXPECT_EQ(model.currency(), "RUB");
        model.setTitle(QStringLiteral("Gym, renewed"));
        // An empty argument leaves the toggle untouched, which is the case that must keep EUR.
        if (!currency.isEmpty())
            model.setCurrency(currency);
        QSignalSpy saved(&model, &QuickAddModel::saved);
        model.save();
        EXPECT_TRUE(waitUntil([&] { return saved.count() == 1; }));
        return await(db().expensesByIdsOnce({c.id.value()})).value(0);
    };
    Expense after = edit(QString());
    EXPECT_EQ(after.currency, "EUR");
    EXPECT_EQ(after.recurrence, "daily");
    EXPECT_EQ(after.title, "Gym, renewed");
    after = edit(QStringLiteral("USD"));
    EXPECT_EQ(after.currency, "USD");
}

} // namespace
} // namespace dravik
