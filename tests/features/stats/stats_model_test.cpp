/*
 * Tests the statistics model over a live session: expenses go into the store, and the model's
 * cards, texts and change signals are watched as the month, the clock or the data moves. The shown
 * month lives in a provider of the session; the model's arrows change it, and the cards follow
 * once the new data is in. Updates arrive later than the call that causes them, so tests wait for
 * the expected cards and only then compare details. The last test looks at the signals themselves,
 * to show that rows are updated in place within a month and replaced between months.
 */
#include "features/stats/stats_model.h"

#include "core/providers/providers_fixture.h"
#include "core/utils/dates.h"
#include "support/language.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::chooseLanguage;
using test::waitUntil;

// The session's clock stands at 15 March 2024, midday.
class StatsModelTest : public test::ProvidersTest {
protected:
    void SetUp() override
    {
        // The base class's setup comes first; the seeding of default tags after it needs the
        // session's database.
        ProvidersTest::SetUp();
        await(db().seedIfEmpty());
    }

    ExpensesCompanion tagged(const QString& id, const QString& day, std::int64_t amount,
        const QString& currency, const std::optional<QString>& tagId)
    {
        ExpensesCompanion c = expense(id, day, amount, currency);
        c.tagId = tagId;
        return c;
    }
    // Takes the front of the list without a check, which holds because SetUp has seeded the tags.
    QString firstTagId() { return dataOf(tagsProvider).valueOr({}).front().id; }

    // Waits until the model's cards are `keys`.
    static bool cardsAre(StatsModel& model, const QStringList& keys)
    {
        // Compares the whole list in order. The loaded check keeps an expected empty list from
        // passing before any data has arrived. A key is the first day of the month and the
        // currency, such as 2024-03-01/RUB.
        return waitUntil([&] {
            QStringList shown;
            for (const StatsCardRow& r : model.cards()->rows())
                shown << r.key;
            return model.loaded() && shown == keys;
        });
    }
    // Read from the provider and not from the model, to show that the arrows move the month held
    // by the session.
    QDate selectedMonth() { return container->read(selectedMonthProvider).date(); }
};

TEST_F(StatsModelTest, AMonthBeforeAnyDataIsEmptyAndTheArrowsStillMoveIt)
{
    put(expense("a", "2024-03-02", 50000));
    StatsModel model(*session);
    ASSERT_TRUE(cardsAre(model, {"2024-03-01/RUB"}));
    EXPECT_EQ(model.monthLabel(), QStringLiteral("Mar"));
    EXPECT_FALSE(model.empty());

    // Watched only from here, after March is shown, so the count covers just the step to February.
    QSignalSpy empty(&model, &StatsModel::emptyChanged);
    model.previousMonth();
    // The month moves at once, while the model's emptiness and label are waited for.
    EXPECT_EQ(selectedMonth(), QDate(2024, 2, 1));
    ASSERT_TRUE(waitUntil([&] { return model.empty(); }));
    EXPECT_EQ(model.monthLabel(), QStringLiteral("Feb"));
    EXPECT_EQ(empty.count(), 1);

    // No bound either way: further back, then forward past the data into next year's.
    model.previousMonth();
    // February, January, December 2023; then thirteen steps forward end in January 2025, so both
    // directions cross a year's end.
    model.previousMonth();
    EXPECT_EQ(selectedMonth(), QDate(2023, 12, 1));
    for (int i = 0; i < 13; ++i)
        model.nextMonth();
    EXPECT_EQ(selectedMonth(), QDate(2025, 1, 1));
    ASSERT_TRUE(waitUntil([&] { return model.monthLabel() == QStringLiteral("Jan"); }));
    EXPECT_TRUE(model.empty());

    chooseLanguage(*session, QStringLiteral("ru"));
    EXPECT_EQ(model.monthLabel(), QStringLiteral("янв."));
}

TEST_F(StatsModelTest, FutureExpensesAndPaymentsAreStillPlannedNotSpent)
{
    // Tomorrow's expense and a monthly payment due on the 20th: planned, in neither total.
    put(expense("tomorrow", "2024-03-16", 120000, "RUB"));
    // The rule began on 20 January and repeats monthly. On 15 March its next day is the 20th, so
    // 999 cents are still planned for this month.
    put(expense("rule", "2024-01-20", 999, "USD", QStringLiteral("monthly")));
    StatsModel model(*session);
    ASSERT_TRUE(cardsAre(model, {"2024-03-01/RUB", "2024-03-01/USD"}));
    const QList<StatsCardRow> rows = model.cards()->rows();
    EXPECT_EQ(rows[0].totalText, Money::format(0, Currency::rub));
    EXPECT_EQ(rows[0].plannedText, Money::format(120000, Currency::rub));
    EXPECT_TRUE(rows[0].bars.isEmpty());
    EXPECT_EQ(rows[1].totalText, Money::format(0, Currency::usd));
    EXPECT_EQ(rows[1].plannedText, QStringLiteral("$9.99"));
    EXPECT_TRUE(rows[1].bars.isEmpty());
    // The spoken text joins title, total and planned sum into one phrase.
    EXPECT_EQ(rows[0].spokenName,
        QStringLiteral("Total · RUB, ") + Money::format(0, Currency::rub)
            + QStringLiteral(", Still planned ") + Money::format(120000, Currency::rub));

    // Its day comes: spent now, no longer planned.
    clock.advance(std::chrono::hours(12) + std::chrono::seconds(1));
    // Midday plus twelve hours and one second is just past midnight on the 16th, the expense's own
    // day. Nothing is written to the store, so the move from planned to spent comes from the clock
    // alone.
    ASSERT_TRUE(waitUntil([&] {
        const auto r = model.cards()->rows();
        return !r.isEmpty() && r[0].totalText == Money::format(120000, Currency::rub);
    }));
    const StatsCardRow rub = model.cards()->rows().front();
    // With nothing left to plan the text is empty, not a formatted zero.
    EXPECT_EQ(rub.plannedText, QString());
    ASSERT_EQ(rub.bars.size(), 1);
    EXPECT_EQ(rub.bars.front().share, 1.0);
}

TEST_F(StatsModelTest, AChangeWithinTheMonthKeepsTheCardsANewMonthBringsNewOnes)
{
    const QString food = firstTagId();
    put(tagged("a", "2024-03-10", 30000, "RUB", food));
    put(tagged("b", "2024-02-10", 700, "USD", std::nullopt));
    StatsModel model(*session);
    ASSERT_TRUE(cardsAre(model, {"2024-03-01/RUB"}));
    // Held across the next write: if the card were rebuilt instead of updated, the spies below
    // would be watching a model no longer shown.
    StatsBarsModel* bars = model.cards()->barsAt(0);
    ASSERT_TRUE(bars);

    QSignalSpy cardsInserted(model.cards(), &QAbstractItemModel::rowsInserted);
    QSignalSpy cardsRemoved(model.cards(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy barsInserted(bars, &QAbstractItemModel::rowsInserted);
    QSignalSpy barsChanged(bars, &QAbstractItemModel::dataChanged);
    put(tagged("c", "2024-03-11", 10000, "RUB", std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return bars->count() == 2; }));
    EXPECT_EQ(cardsInserted.count(), 0);
    EXPECT_EQ(cardsRemoved.count(), 0);
    EXPECT_EQ(barsInserted.count(), 1); // the untagged bar
    EXPECT_EQ(barsChanged.count(), 1); // the tag's share went from 1 to 0.75
    // 30000 of 30000 + 10000; the tagged bar is still the larger and stays first.
    EXPECT_DOUBLE_EQ(bars->rows().front().share, 0.75);

    // Every state the cards pass through on the way to February: never March's rows under
    // February's key.
    QStringList seen;
    // Notes the complete list at each signal, so a half-done state, such as a new key beside an
    // old total, would leave an entry of its own.
    const auto record = [&] {
        for (const StatsCardRow& r : model.cards()->rows())
            seen << r.key + u' ' + r.totalText;
    };
    // Removals are not recorded; inserts and changes are the signals that can show a row with
    // wrong contents.
    QObject::connect(model.cards(), &QAbstractItemModel::rowsInserted, &model, record);
    QObject::connect(model.cards(), &QAbstractItemModel::dataChanged, &model, record);
    model.previousMonth();
    ASSERT_TRUE(cardsAre(model, {"2024-02-01/USD"}));
    // Exactly one entry: the February card came in once, already with its final total.
    EXPECT_EQ(
        seen, QStringList{QStringLiteral("2024-02-01/USD ") + Money::format(700, Currency::usd)});
}

} // namespace
} // namespace dravik
