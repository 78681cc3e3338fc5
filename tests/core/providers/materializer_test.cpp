/*
 * Runs the recurring materializer against a real store and checks which occurrences of a rule it
 * writes as expenses of their own. A test puts a rule, runs the materializer at a fixed local
 * time, then fetches rows by the ids that occurrenceId builds from rule and day. The counting
 * scheduler shows whether a run asked for a sync. Later tests cover repeated, overlapping, empty
 * and failing runs.
 */
#include "providers_fixture.h"

#include "core/providers/recurring_materializer.h"
#include "core/utils/recurrence.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;

namespace {

class MaterializerTest : public ProvidersTest {
protected:
    void SetUp() override
    {
        // The base goes first: it opens the session and sets the clock to 15 March, which would
        // otherwise undo the June date below.
        ProvidersTest::SetUp();
        setLocal(QDate(2024, 6, 15), QTime(12, 0));
    }
    RecurringMaterializer& materializer()
    {
        return *container->read(recurringMaterializerProvider);
    }
    // Looks up six possible days of the "rent" rule by id. Days without a row are simply missing
    // from the result, while soft-deleted rows are included.
    QList<Expense> written()
    {
        QStringList ids;
        for (const char* day :
            {"2024-01-05", "2024-02-05", "2024-03-05", "2024-04-05", "2024-05-05", "2024-06-05"})
            ids << occurrenceId("rent", QString::fromLatin1(day));
        return await(db().expensesByIdsOnce(ids));
    }
};

TEST_F(MaterializerTest, WritesOnlyTheLastSixtyDays)
{
    // First paid five months ago: 5 Jan ... 5 Jun; 60 days back from 15 Jun noon is 16 Apr.
    auto rule = expense("rent", "2024-01-05", 50000, "RUB", "monthly");
    rule.tagId = std::optional<QString>("tag-home");
    rule.note = QString("flat");
    put(rule);
    await(materializer().run());

    auto rows = written();
    // Sorted here so that the checks by index do not depend on the order in which the store
    // returns rows.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.spentOn < b.spentOn; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].spentOn, "2024-05-05");
    EXPECT_EQ(rows[1].spentOn, "2024-06-05");
    for (const Expense& e : rows) {
        // The id follows from the rule and the day alone, so a later run arrives at the same id
        // for the same occurrence.
        EXPECT_EQ(e.id, occurrenceId("rent", e.spentOn));
        EXPECT_EQ(e.recurrence, "none");
        EXPECT_EQ(e.recurrenceUntil, std::nullopt);
        EXPECT_EQ(e.title, "Title rent");
        EXPECT_EQ(e.note, "flat");
        EXPECT_EQ(e.amountMinor, 50000);
        EXPECT_EQ(e.tagId, std::optional<QString>("tag-home"));
        EXPECT_TRUE(e.pending);
        EXPECT_FALSE(e.deleted);
        EXPECT_EQ(e.updatedAtMs, clock.nowMs());
    }
    // Two rows were written, but the run asks for one sync, not one per row.
    EXPECT_EQ(scheduler->calls, 1);
}

TEST_F(MaterializerTest, TheLookBackEndsExactlySixtyDaysBack)
{
    // An occurrence at local midnight of 16 April, seen from midnight of 15 June (exactly
    // 60 days later: no clock change between) and from one second after it.
    struct Case {
        QTime now;
        bool kept;
    };
    const Case cases[] = {{QTime(0, 0, 0), true}, {QTime(0, 0, 1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        // Both cases share one store, so each gets its own rule, edge-0 and edge-1. Otherwise the
        // row kept in the first case would be found in the second.
        const QString id = QStringLiteral("edge-%1").arg(c.now.second());
        setLocal(QDate(2024, 6, 15), c.now);
        // 14 days to the end of April, 31 in May and 15 in June make 60. A time zone with a clock
        // change in between stops the test here.
        ASSERT_EQ(QDateTime(QDate(2024, 4, 16), QTime(0, 0), Qt::LocalTime)
                      .secsTo(QDateTime(QDate(2024, 6, 15), QTime(0, 0), Qt::LocalTime)),
            RecurringMaterializer::lookBackSeconds);
        // A yearly rule has just its first day inside the window, so one id tells the whole
        // result.
        put(expense(id, "2024-04-16", 1000, "RUB", "yearly"));
        await(materializer().run());
        const auto rows = await(db().expensesByIdsOnce({occurrenceId(id, "2024-04-16")}));
        EXPECT_EQ(rows.size(), c.kept ? 1 : 0);
    }
}

TEST_F(MaterializerTest, SecondRunWritesNothingAndADeletedOccurrenceStaysDeleted)
{
    put(expense("rent", "2024-01-05", 50000, "RUB", "monthly"));
    await(materializer().run());
    EXPECT_EQ(scheduler->calls, 1);

    const QString may = occurrenceId("rent", "2024-05-05");
    await(db().softDeleteExpense(may));
    const auto before = written();
    // With the clock moved on, a row written again with the same content would still differ in its
    // stamp.
    clock.advance(std::chrono::seconds(5));
    await(materializer().run());
    EXPECT_EQ(written(), before) << "nothing rewritten, not even a stamp";
    EXPECT_EQ(scheduler->calls, 1);
    EXPECT_TRUE(await(db().expensesByIdsOnce({may})).front().deleted);
}

TEST_F(MaterializerTest, CallDuringARunIsDropped)
{
    put(expense("rent", "2024-01-05", 50000, "RUB", "monthly"));
    auto first = materializer().run();
    // The first run has started but not finished, since nothing has spun the event loop yet. The
    // second call must return without queueing another run.
    EXPECT_TRUE(materializer().isBusy());
    auto second = materializer().run();
    EXPECT_TRUE(second.isReady()) << "returned at once";
    await(std::move(first));
    EXPECT_FALSE(materializer().isBusy());
    EXPECT_EQ(written().size(), 2);
    EXPECT_EQ(scheduler->calls, 1);
}

TEST_F(MaterializerTest, NoRulesMeansNoWriteAndNoSync)
{
    put(expense("one", "2024-06-01", 1));
    await(materializer().run());
    EXPECT_EQ(scheduler->calls, 0);
    EXPECT_FALSE(materializer().isBusy());
}

TEST_F(MaterializerTest, FailureClearsBusyAndReachesTheCaller)
{
    put(expense("rent", "2024-01-05", 50000, "RUB", "monthly"));
    // Closed only after the rule is stored, so the failure comes from the run and not from the
    // setup.
    db().close();
    EXPECT_ANY_THROW(await(materializer().run()));
    // A flag left set would make later calls be dropped as if a run were still going.
    EXPECT_FALSE(materializer().isBusy());
}

} // namespace
