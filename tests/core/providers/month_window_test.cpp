#include "providers_fixture.h"

#include "core/utils/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace dravik;
using namespace dravik::test;

namespace {

// The month on show is March 2024 (today the 15th); February and April are its neighbours,
// read ahead by the month window.
class MonthWindowTest : public ProvidersTest {
protected:
    void SetUp() override
    {
        ProvidersTest::SetUp();
        for (const auto& [id, day] : std::vector<std::pair<QString, QString>>{
                 {"feb-1", "2024-02-10"}, {"mar-1", "2024-03-02"}, {"mar-2", "2024-03-14"},
                 {"apr-1", "2024-04-03"}, {"apr-2", "2024-04-20"}, {"may-1", "2024-05-05"}})
            put(expense(id, day));
        put(expense("rule", "2024-04-09", 500, "RUB", "monthly"));
        // A screen watching the month, as the feed and the calendar do.
        watching = container->listen(monthExpensesProvider, {});
        dataOf(monthExpensesProvider);
        settle();
    }

    // Waits until the store's worker has run every job queued so far and their results have
    // been handed back, live queries' included.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            await(db().getValue(QStringLiteral("settle")));
    }

    void show(const QDate& month)
    {
        container->controller(selectedMonthProvider).set(Dates::monthStart(month));
    }

    // What a fresh read of the store gives for the month: its one-off expenses, latest day
    // first, then the most recently changed.
    QList<Expense> fromStore(const QDate& month)
    {
        const QString from = Dates::key(month);
        const QString to = Dates::key(month.addMonths(1).addDays(-1));
        QList<Expense> rows;
        for (const Expense& e : await(db().allExpensesOnce()))
            if (e.recurrence == QLatin1String("none") && from <= e.spentOn && e.spentOn <= to)
                rows.append(e);
        std::sort(rows.begin(), rows.end(), [](const Expense& a, const Expense& b) {
            if (a.spentOn != b.spentOn)
                return a.spentOn > b.spentOn;
            if (a.updatedAtMs != b.updatedAtMs)
                return a.updatedAtMs > b.updatedAtMs;
            return a.id < b.id;
        });
        return rows;
    }

    static std::vector<std::string> ids(const QList<Expense>& rows)
    {
        std::vector<std::string> out;
        for (const Expense& e : rows)
            out.push_back(e.id.toStdString());
        return out;
    }
    // Every column, readable in a failure.
    static std::vector<std::string> rows(const QList<Expense>& list)
    {
        std::vector<std::string> out;
        for (const Expense& e : list)
            out.push_back(e.toString().toStdString());
        return out;
    }

    // The month's rows as the node holds them right after it is shown, without a wait.
    std::optional<QList<Expense>> shownAtOnce(const QDate& month)
    {
        show(month);
        const auto value = container->read(monthExpensesProvider);
        if (value.isLoading() || !value.hasValue())
            return std::nullopt;
        return value.valueOrNull();
    }

    ProviderSubscription watching;
};

TEST_F(MonthWindowTest, NeighbouringMonthsAreThereAtOnceAndTheWindowMovesOn)
{
    const auto april = shownAtOnce(QDate(2024, 4, 1));
    ASSERT_TRUE(april) << "April was read with March";
    EXPECT_EQ(ids(*april), (std::vector<std::string>{"apr-2", "apr-1"}))
        << "the rule is no expense of the month";

    // May was not in March's window; it is in April's once that has been read.
    settle();
    const auto may = shownAtOnce(QDate(2024, 5, 1));
    ASSERT_TRUE(may);
    EXPECT_EQ(ids(*may), std::vector<std::string>{"may-1"});

    // Back two months: March is no neighbour of May.
    settle();
    EXPECT_FALSE(shownAtOnce(QDate(2024, 3, 1)));
    EXPECT_EQ(ids(*dataOf(monthExpensesProvider).valueOrNull()),
        (std::vector<std::string>{"mar-2", "mar-1"}));
}

TEST_F(MonthWindowTest, AMonthFarAwayIsReadWhenShown)
{
    EXPECT_FALSE(shownAtOnce(QDate(2023, 6, 1)));
    const auto window = container->read(monthWindowProvider);
    using Range = std::optional<std::pair<QString, QString>>;
    EXPECT_EQ(window->readRange(), Range(std::pair("2023-06-01", "2023-06-30")))
        << "a month no window holds is read alone first";
    EXPECT_TRUE(dataOf(monthExpensesProvider).valueOrNull()->isEmpty());
    settle();
    EXPECT_EQ(window->readRange(), Range(std::pair("2023-05-01", "2023-07-31")));
    const auto july = shownAtOnce(QDate(2023, 7, 1));
    EXPECT_TRUE(july && july->isEmpty()) << "the window moved to June's neighbours";
}

// Every kind of write, made while March is shown, to rows of April or moving rows between the
// months: April, shown right after, must be what the store holds, with no wait.
TEST_F(MonthWindowTest, ANeighbourKeptWarmIsExactAfterEveryKindOfWrite)
{
    const QString snapshot = path() + QStringLiteral("/before.sqlite");
    await(db().backupTo(snapshot));

    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Case> cases{
        {"a new expense", [&] { put(expense("apr-new", "2024-04-11", 42)); }},
        {"an edit that moves a row from March to April",
            [&] { put(expense("mar-2", "2024-04-30", 77)); }},
        {"an edit that moves a row from April to March",
            [&] { put(expense("apr-1", "2024-03-20", 77)); }},
        {"an edit within April", [&] { put(expense("apr-2", "2024-04-01", 9)); }},
        {"a delete", [&] { await(db().softDeleteExpense(QStringLiteral("apr-2"))); }},
        {"a rule turned into a one-off",
            [&] { put(expense("rule", "2024-04-09", 500, "RUB", "none")); }},
        {"a sync's apply naming its rows",
            [&] {
                auto apply = [](SqlConnection& c) {
                    c.prepare(R"(UPDATE "expenses" SET "spent_on" = '2024-04-28', "pending" = 0)"
                              R"( WHERE "id" IN ('feb-1', 'apr-1'))")
                        .execute();
                };
                auto written = Written().rows(Table::expenses, {"feb-1", "apr-1"});
                await(db().transaction(std::move(apply), std::move(written)));
            }},
        {"a bulk write naming no rows (an import)",
            [&] {
                auto import = [](SqlConnection& c) {
                    c.prepare(
                         R"(INSERT INTO "expenses" ("id", "title", "amount_minor", "currency",)"
                         R"( "spent_on", "updated_at_ms") VALUES)"
                         R"( ('imp-1', 'Imported', 5, 'RUB', '2024-04-07', 1),)"
                         R"( ('imp-2', 'Imported', 6, 'USD', '2024-03-07', 1))")
                        .execute();
                    c.prepare(R"(UPDATE "expenses" SET "deleted" = 1 WHERE "id" = 'apr-1')")
                        .execute();
                };
                await(db().transaction(std::move(import), Written(TableSet(Table::expenses))));
            }},
        {"an undo putting a row back as it was",
            [&] {
                const Expense before = await(db().expensesByIdsOnce({"apr-2"})).front();
                put(expense("apr-2", "2024-03-25", 1));
                const Expense moved = await(db().expensesByIdsOnce({"apr-2"})).front();
                QList<RowVersion> back{RowVersion{before, moved.updatedAtMs}};
                ASSERT_TRUE(await(db().putBackRows(std::move(back))));
            }},
        {"a deleted row brought back",
            [&] {
                await(db().softDeleteExpense(QStringLiteral("apr-1")));
                const Expense gone = await(db().expensesByIdsOnce({"apr-1"})).front();
                QList<DeletedRef> refs{DeletedRef{Table::expenses, gone.id, gone.updatedAtMs}};
                EXPECT_EQ(await(db().restoreDeleted(std::move(refs))), QStringList{"apr-1"});
            }},
        {"a purchase whose expense falls in April",
            [&] {
                WishlistItemsCompanion item;
                item.id = QStringLiteral("plan");
                item.title = QStringLiteral("Plan");
                item.amountMinor = 300;
                item.currency = QStringLiteral("RUB");
                item.note = QString();
                item.priority = 2;
                item.purchased = true;
                await(db().purchaseWishlistItem(expense("bought", "2024-04-12", 300), item));
            }},
        {"the store restored from a copy taken before",
            [&] {
                put(expense("apr-3", "2024-04-15"));
                settle();
                await(db().restoreFrom(snapshot));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(QDate(2024, 3, 1));
        dataOf(monthExpensesProvider);
        settle();
        c.write();
        settle();
        const auto march = container->read(monthExpensesProvider).valueOrNull();
        ASSERT_TRUE(march);
        EXPECT_EQ(ids(*march), ids(fromStore(QDate(2024, 3, 1))));
        const auto april = shownAtOnce(QDate(2024, 4, 1));
        ASSERT_TRUE(april) << "April was not kept";
        EXPECT_EQ(rows(*april), rows(fromStore(QDate(2024, 4, 1))));
        settle();
        const auto back = shownAtOnce(QDate(2024, 3, 1));
        ASSERT_TRUE(back) << "March was not kept";
        EXPECT_EQ(rows(*back), rows(fromStore(QDate(2024, 3, 1))));
    }
}

// A write that lands while the window is moving on (its new query not yet read) is in the
// months the new window serves.
TEST_F(MonthWindowTest, AWriteWhileTheWindowMovesIsKept)
{
    ASSERT_TRUE(shownAtOnce(QDate(2024, 4, 1)));
    put(expense("may-2", "2024-05-09"));
    put(expense("apr-new", "2024-04-02"));
    EXPECT_EQ(ids(*dataOf(monthExpensesProvider).valueOrNull()), ids(fromStore(QDate(2024, 4, 1))));
    settle();
    const auto may = shownAtOnce(QDate(2024, 5, 1));
    ASSERT_TRUE(may);
    EXPECT_EQ(rows(*may), rows(fromStore(QDate(2024, 5, 1))));
}

// The screens hear the month again only when its rows change: a write to a neighbour's row
// is kept for it without touching the month on show.
TEST_F(MonthWindowTest, AWriteToANeighbourLeavesTheMonthOnShowAlone)
{
    int heard = 0;
    auto sub = container->listen(monthExpensesProvider, [&](const auto&, const auto&) { ++heard; });
    put(expense("apr-new", "2024-04-11"));
    settle();
    EXPECT_EQ(heard, 0);
    put(expense("mar-new", "2024-03-11"));
    settle();
    EXPECT_GT(heard, 0);
}

} // namespace
