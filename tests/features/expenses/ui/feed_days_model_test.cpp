/*
 * Checks that the feed's list models change by the smallest set of signals, so that a view keeps
 * the cards and rows that did not change. The lower tests feed FeedRowsModel and FeedDaysModel by
 * hand and replay or count their signals; the upper ones write to a real store and watch the same
 * signals come out of HomeModel. Spies are attached once the first state has loaded, so they count
 * the later change alone. Pointers to row models are kept across updates to prove that a day was
 * reused and not rebuilt.
 */
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/budget_controller.h"
#include "core/state/state.h"
#include "core/utils/dates.h"
#include "core/utils/fake_clock.h"
#include "core/utils/money.h"
#include "features/expenses/feed_days_model.h"
#include "features/expenses/home_model.h"
#include "support/async.h"
#include "support/fake_services.h"
#include "support/language.h"
#include "support/settle.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// The fields not set here keep their defaults, so two calls with the same arguments compare equal;
// the case of unchanged rows depends on that.
Expense expense(const QString& id, const QString& day, std::int64_t amount = 100)
{
    Expense e;
    e.id = id;
    e.title = id;
    e.amountMinor = amount;
    e.currency = QStringLiteral("RUB");
    e.spentOn = day;
    return e;
}

// Reads the ids through data() and the role, the way a delegate does, and not through the model's
// own expenses() list.
QStringList ids(const FeedRowsModel& rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.data(rows.index(r), FeedRowsModel::ExpenseRole)
                   .toMap()
                   .value(QStringLiteral("id"))
                   .toString();
    return out;
}

// Replays a model's change signals onto a plain list of ids, the way a view would.
struct Mirror {
    QStringList ids;
    int changes = 0;

    // The handlers capture this, so a Mirror must stay where it is for as long as the model emits
    // signals.
    explicit Mirror(FeedRowsModel& m)
    {
        // The one full read of the model. From here on the list follows signals only, so a missing
        // or wrong signal leaves it different from the model.
        ids = dravik::ids(m);
        auto idAt = [&m](int r) {
            return m.data(m.index(r), FeedRowsModel::ExpenseRole).toMap().value("id").toString();
        };
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, &m,
            [this, idAt](const QModelIndex&, int first, int last) {
                ++changes;
                // Going upwards keeps each index valid: for rows 1 to 2, the first insert makes
                // room for the second.
                for (int r = first; r <= last; ++r)
                    ids.insert(r, idAt(r));
            });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, &m,
            [this](const QModelIndex&, int first, int last) {
                ++changes;
                ids.remove(first, last - first + 1);
            });
        QObject::connect(&m, &QAbstractItemModel::rowsMoved, &m,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int dest) {
                ++changes;
                // The replay below handles one row at a time, so a move of a whole range is
                // reported as a failure.
                ASSERT_EQ(first, last);
                // Qt gives the destination as counted before the row is taken out, while
                // QList::move wants the final index. Row 0 moved to destination 2 ends at 1; row 2
                // moved up to destination 0 needs no correction.
                ids.move(first, dest > first ? dest - 1 : dest);
            });
        QObject::connect(&m, &QAbstractItemModel::dataChanged, &m,
            [this, idAt](const QModelIndex& from, const QModelIndex& to) {
                ++changes;
                for (int r = from.row(); r <= to.row(); ++r)
                    EXPECT_EQ(ids[r], idAt(r)) << "a data change never changes a row's id";
            });
    }
};

TEST(FeedRowsModel, DiffsByIdWithOneSignalPerChangedRow)
{
    const QString d = QStringLiteral("2026-03-15");
    struct Case {
        const char* name;
        QList<Expense> before, after;
        int changes; // inserts, removals, moves and data changes
    };
    // The counts show how changes are signalled. A row that moves and has a new amount costs two,
    // a move and a data change. Replacing one row by two costs three: one removal and two inserts.
    // Emptying a list of two costs one, since adjacent rows leave together.
    const Case cases[] = {
        {"same rows", {expense("a", d), expense("b", d)}, {expense("a", d), expense("b", d)}, 0},
        {"a new row on top", {expense("a", d), expense("b", d)},
            {expense("n", d), expense("a", d), expense("b", d)}, 1},
        {"the last row goes", {expense("a", d), expense("b", d)}, {expense("a", d)}, 1},
        {"a middle row goes", {expense("a", d), expense("b", d), expense("c", d)},
            {expense("a", d), expense("c", d)}, 1},
        {"an amount changes", {expense("a", d), expense("b", d)},
            {expense("a", d), expense("b", d, 500)}, 1},
        {"an edited row moves up", {expense("a", d), expense("b", d), expense("c", d)},
            {expense("c", d, 7), expense("a", d), expense("b", d)}, 2},
        {"all rows replaced", {expense("a", d)}, {expense("x", d), expense("y", d)}, 3},
        {"emptied", {expense("a", d), expense("b", d)}, {}, 1},
    };
    for (const Case& c : cases) {
        FeedRowsModel rows;
        // The first filling comes before the tester and the mirror are attached, so the count
        // covers only the step from before to after.
        rows.update(c.before);
        // The tester checks the model's answers and signals against Qt's rules as they happen; in
        // this mode it logs what it finds as warnings.
        QAbstractItemModelTester tester(
            &rows, QAbstractItemModelTester::FailureReportingMode::Warning);
        Mirror mirror(rows);
        rows.update(c.after);
        QStringList want;
        for (const Expense& e : c.after)
            want << e.id;
        EXPECT_EQ(ids(rows), want) << c.name;
        EXPECT_EQ(mirror.ids, want) << c.name;
        EXPECT_EQ(mirror.changes, c.changes) << c.name;
        EXPECT_EQ(rows.expenses(), c.after) << c.name;
    }
}

TEST(FeedRowsModel, RandomUpdatesReplayOntoAViewAsTheNewRows)
{
    // A fixed seed makes the 400 rounds the same on each run, so a failing round can be repeated.
    QRandomGenerator rng(7);
    FeedRowsModel rows;
    Mirror mirror(rows);
    QList<Expense> current;
    for (int round = 0; round < 400; ++round) {
        QList<Expense> next;
        // A row is dropped one time in six. One in eight of those kept gets a newly drawn amount
        // under the same id, which should come out as a data change and not as a new row.
        for (const Expense& e : current)
            if (rng.bounded(6) != 0)
                next.append(rng.bounded(8) ? e : expense(e.id, e.spentOn, rng.bounded(1000)));
        // Adds up to two rows at random places, the end included. The ids never repeat, because n
        // stays below 10: round 3 with n = 2 gives e32, and round 4 starts at e41.
        for (int n = rng.bounded(3); n > 0; --n)
            next.insert(rng.bounded(int(next.size()) + 1),
                expense(QStringLiteral("e%1").arg(round * 10 + n), "2026-03-15"));
        // One time in four some row goes to the top, as an edited expense does in the feed. Row 0
        // may be drawn too, and then nothing moves.
        if (next.size() > 1 && rng.bounded(4) == 0)
            next.move(rng.bounded(int(next.size())), 0);
        rows.update(next);
        current = next;
        QStringList want;
        for (const Expense& e : next)
            want << e.id;
        // The mirror is never read afresh between rounds, so a wrong signal would carry over;
        // stopping at once names the round that caused it.
        ASSERT_EQ(mirror.ids, want) << "round " << round;
        ASSERT_EQ(rows.expenses(), next) << "round " << round;
    }
}

// Builds the input of FeedDaysModel::update from pairs of day key and expenses, in the order
// given. The label is derived from the key, so it stays equal between updates unless a test
// changes it.
std::vector<FeedDaysModel::Day> days(
    std::initializer_list<std::pair<const char*, QList<Expense>>> list)
{
    std::vector<FeedDaysModel::Day> out;
    for (const auto& [day, expenses] : list)
        out.push_back({QString::fromLatin1(day), QStringLiteral("label ") + day, {}, expenses});
    return out;
}

TEST(FeedDaysModel, KeepsUnchangedDaysAndInsertsAndRemovesByDayKey)
{
    const Expense a = expense("a", "2026-03-15"), b = expense("b", "2026-03-14"),
                  c = expense("c", "2026-03-12");
    FeedDaysModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.update(days({{"2026-03-15", {a}}, {"2026-03-14", {b}}, {"2026-03-12", {c}}}));
    ASSERT_EQ(model.count(), 3);
    // Kept to compare by address: after each update the day of 14 March must still own this very
    // object.
    FeedRowsModel* middle = model.rowsAt(1);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy middleReset(middle, &QAbstractItemModel::modelReset);

    // A new day between two others: one insert at its place, nothing else.
    const Expense n = expense("n", "2026-03-13");
    model.update(
        days({{"2026-03-15", {a}}, {"2026-03-14", {b}}, {"2026-03-13", {n}}, {"2026-03-12", {c}}}));
    ASSERT_EQ(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row; 13 March belongs at index 2, after the 15th
    // and the 14th.
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(model.rowsAt(1), middle) << "an unchanged day keeps its rows model";
    EXPECT_EQ(model.data(model.index(2), FeedDaysModel::DayRole).toString(), "2026-03-13");

    // The first and the last day vanish.
    inserted.clear();
    model.update(days({{"2026-03-14", {b}}, {"2026-03-13", {n}}}));
    EXPECT_EQ(inserted.size(), 0);
    // The two days are not adjacent, as the 14th and the 13th stay between them, so they cannot go
    // in one range.
    ASSERT_EQ(removed.size(), 2);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(model.rowsAt(0), middle);
    EXPECT_EQ(model.count(), 2);

    // A label alone changes: a dataChanged naming the label only.
    auto relabelled = days({{"2026-03-14", {b}}, {"2026-03-13", {n}}});
    relabelled[1].label = QStringLiteral("Yesterday");
    model.update(relabelled);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    // Argument 2 of dataChanged is the list of roles. Naming the label alone lets a view leave its
    // other bindings as they are.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{FeedDaysModel::LabelRole});
    EXPECT_EQ(model.data(model.index(1), FeedDaysModel::LabelRole).toString(), "Yesterday");
    // Covers all the updates above: none of them reset the rows of the day that stayed.
    EXPECT_EQ(middleReset.size(), 0);

    const QVariantList plain = model.toVariantList();
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0].toMap().value("day").toString(), "2026-03-14");
    EXPECT_EQ(plain[0].toMap().value("expenses").toList().size(), 1);
}

// The home model on a real store: what the list views see when one expense is written.
class HomeFeedDiff : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mid-March, 23:00 local: the next midnight is an hour away.
        clock_.setNow(QDateTime(QDate(2026, 3, 15), QTime(23, 0)));
        db_ = session_.container().read(dbProvider);
        await(db_->seedIfEmpty());
    }
    // The home model goes first, while the session and the store it was built on still exist.
    void TearDown() override { model_.reset(); }

    // Inserts or replaces one expense and returns when the store has it. The feed hears of it
    // later, so callers wait for the model themselves.
    void write(const QString& id, const QString& day, std::int64_t amount = 1000)
    {
        ExpensesCompanion c;
        c.id = id;
        c.title = id;
        c.note = QString();
        c.amountMinor = amount;
        c.currency = QStringLiteral("RUB");
        c.tagId = std::optional<QString>();
        c.spentOn = day;
        c.recurrence = QStringLiteral("none");
        c.recurrenceUntil = std::optional<QString>();
        await(db_->upsertExpense(c));
        // Rows of a day come latest change first: keep change times apart.
        clock_.advance(std::chrono::milliseconds(10));
    }

    // Inside the fixture this name hides the free function days() that builds test input.
    FeedDaysModel& days() { return *model_->dayModel(); }
    int rowsOf(int day) { return days().rowsAt(day)->rowCount(); }
    QString label(int day)
    {
        return days().data(days().index(day), FeedDaysModel::LabelRole).toString();
    }

    // The order of these members matters: the clock reference and the session are both initialised
    // from the services, and the cast relies on the clock inside being the FakeClock passed in
    // here.
    test::FakeServices services_{std::make_shared<FakeClock>()};
    FakeClock& clock_ = static_cast<FakeClock&>(*services_.clock);
    Session session_{services_.services()};
    std::shared_ptr<AppDatabase> db_;
    std::unique_ptr<HomeModel> model_;
};

TEST_F(HomeFeedDiff, OneNewExpenseTodayIsOneRowInsertAndOneDayChange)
{
    write("t1", "2026-03-15");
    write("y1", "2026-03-14");
    write("y2", "2026-03-14");
    write("o1", "2026-03-02");
    model_ = std::make_unique<HomeModel>(session_);
    // Waiting for three days alone would not do: yesterday's second row has to be in before the
    // spies start to count.
    ASSERT_TRUE(waitUntil([&] { return days().count() == 3 && rowsOf(1) == 2; }));
    FeedRowsModel* today = days().rowsAt(0);
    FeedRowsModel* yesterday = days().rowsAt(1);
    FeedRowsModel* older = days().rowsAt(2);

    QSignalSpy inserted(&days(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&days(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&days(), &QAbstractItemModel::dataChanged);
    QSignalSpy todayInserted(today, &QAbstractItemModel::rowsInserted);
    QSignalSpy todayChanged(today, &QAbstractItemModel::dataChanged);
    QSignalSpy yesterdayChanged(yesterday, &QAbstractItemModel::dataChanged);
    QSignalSpy yesterdayInserted(yesterday, &QAbstractItemModel::rowsInserted);
    QSignalSpy olderChanged(older, &QAbstractItemModel::dataChanged);
    QSignalSpy header(model_.get(), &HomeModel::headerChanged);
    QSignalSpy upcoming(model_.get(), &HomeModel::upcomingChanged);

    write("t2", "2026-03-15", 2500);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(0) == 2; }));
    test::settle(*db_); // any late refresh lands too

    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    // Today's card may report more than one change, since its rows and its totals both differ, so
    // only the minimum and the row index are fixed.
    ASSERT_GE(changed.size(), 1);
    for (const auto& args : changed)
        EXPECT_EQ(args[0].toModelIndex().row(), 0) << "only today's card changes";
    EXPECT_EQ(days().rowsAt(0), today);
    ASSERT_EQ(todayInserted.size(), 1);
    EXPECT_EQ(todayInserted[0][1].toInt(), 0) << "the newest change comes first";
    EXPECT_EQ(todayChanged.size(), 0) << "the old row keeps its data";
    // The other days must be silent altogether, which one sum over three spies shows.
    EXPECT_EQ(yesterdayChanged.size() + yesterdayInserted.size() + olderChanged.size(), 0);
    EXPECT_GE(header.size(), 1) << "the month total moved";
    EXPECT_EQ(upcoming.size(), 0);
    // Today now holds two expenses: its totals appear.
    const auto todayTotals
        = days().data(days().index(0), FeedDaysModel::TotalsRole).value<QList<FeedAmount>>();
    // 1000 + 2500 = 3500 minor units, formatted the same way as the model does it.
    EXPECT_EQ(todayTotals,
        (QList<FeedAmount>{{Money::format(3500, Currency::rub), QStringLiteral("RUB")}}));
}

TEST_F(HomeFeedDiff, DeletingTheLastRowOfADayRemovesThatDayOnly)
{
    write("t1", "2026-03-15");
    write("o1", "2026-03-10");
    write("o2", "2026-03-02");
    model_ = std::make_unique<HomeModel>(session_);
    ASSERT_TRUE(waitUntil([&] { return days().count() == 3; }));
    FeedRowsModel* first = days().rowsAt(0);
    FeedRowsModel* last = days().rowsAt(2);
    QSignalSpy removed(&days(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&days(), &QAbstractItemModel::rowsInserted);

    // This was the only expense of 10 March, so the whole day goes with it. That day sits at index
    // 1, and 2 March moves up from 2 to 1 with its rows model unchanged.
    await(db_->softDeleteExpense(QStringLiteral("o1")));
    ASSERT_TRUE(waitUntil([&] { return days().count() == 2; }));
    test::settle(*db_);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(days().rowsAt(0), first);
    EXPECT_EQ(days().rowsAt(1), last);
}

TEST_F(HomeFeedDiff, MidnightRelabelsTheDaysInPlace)
{
    write("t1", "2026-03-15");
    write("y1", "2026-03-14");
    write("o1", "2026-03-13");
    model_ = std::make_unique<HomeModel>(session_);
    ASSERT_TRUE(waitUntil([&] { return days().count() == 3; }));
    EXPECT_EQ(label(0), "Today");
    EXPECT_EQ(label(1), "Yesterday");
    EXPECT_EQ(label(2), "13 March, Friday");
    QSignalSpy inserted(&days(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&days(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&days(), &QAbstractItemModel::dataChanged);

    // From 23:00 on the 15th to 01:00 on the 16th. The 15th becomes yesterday, the 14th loses that
    // word for its date, and the 13th already had one.
    clock_.advance(std::chrono::hours(2));
    ASSERT_TRUE(waitUntil([&] { return label(0) == "Yesterday"; }));
    EXPECT_EQ(label(1), "14 March, Saturday");
    EXPECT_EQ(label(2), "13 March, Friday");
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    QList<int> rows;
    for (const auto& args : changed) {
        rows << args[0].toModelIndex().row();
        EXPECT_EQ(args[2].value<QList<int>>(), QList<int>{FeedDaysModel::LabelRole});
    }
    // The order in which the two days report is left open, so the rows are sorted before the
    // comparison.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{0, 1})) << "the third day's label stays";

    // The language switch relabels in place too.
    test::chooseLanguage(session_, QStringLiteral("ru"));
    // No wait comes before this: the labels must be in the new language as soon as chooseLanguage
    // returns.
    EXPECT_EQ(label(0), "Вчера");
    EXPECT_EQ(label(2), "13 марта, пятница");
    EXPECT_EQ(inserted.size() + removed.size(), 0);
}

TEST_F(HomeFeedDiff, HeaderAndUpcomingCardHoldTheMonthAsTypedValues)
{
    write("p1", "2026-03-10", 1000);
    // Five days past the fake clock's date, so its 2500 belongs to the upcoming card and not to
    // the month's total.
    write("f1", "2026-03-20", 2500); // after today: still to come
    auto& budget = session_.container().controller(budgetProvider);
    // 310000 minor units are 3100 roubles; with 10 roubles spent the line stays under the limit.
    await(budget.setBudget(Currency::rub, 310000));
    model_ = std::make_unique<HomeModel>(session_);
    ASSERT_TRUE(waitUntil([&] { return !model_->budgetLines().isEmpty(); }));

    EXPECT_EQ(model_->totals(), (QList<FeedTotal>{{1000, QStringLiteral("RUB")}}))
        << "the day after today is not spent yet";
    ASSERT_EQ(model_->budgetLines().size(), 1);
    EXPECT_FALSE(model_->budgetLines()[0].over);
    EXPECT_FALSE(model_->budgetLines()[0].text.isEmpty());

    const QList<FeedUpcoming> items = model_->upcomingItems();
    // Found by title, so the test does not depend on the entry's place in the list.
    const auto f1 = std::find_if(items.begin(), items.end(),
        [](const FeedUpcoming& i) { return i.title == QLatin1String("f1"); });
    ASSERT_NE(f1, items.end());
    EXPECT_EQ(f1->kind, "expense");
    EXPECT_EQ(f1->date, "2026-03-20");
    EXPECT_TRUE(f1->hasAmount);
    EXPECT_EQ(f1->amountText, Money::format(2500, Currency::rub));
    EXPECT_EQ(f1->currency, "RUB");
    EXPECT_EQ(f1->expense.toMap().value("id").toString(), "f1") << "what a tap edits";
    // An upcoming entry for an expense carries that expense and leaves the plan side invalid.
    EXPECT_FALSE(f1->plan.isValid());
    EXPECT_TRUE(model_->upcomingTotals().contains(
        FeedAmount{Money::format(2500, Currency::rub), QStringLiteral("RUB")}));

    // The same values again hand nothing over: the repeaters keep their items.
    QSignalSpy header(model_.get(), &HomeModel::headerChanged);
    QSignalSpy upcoming(model_.get(), &HomeModel::upcomingChanged);
    // Nothing has been written since, so a full recalculation must compare equal and stay silent.
    model_->refresh();
    EXPECT_EQ(header.size() + upcoming.size(), 0);

    // Over the limit: the line turns.
    await(budget.setBudget(Currency::rub, 500));
    ASSERT_TRUE(waitUntil([&] { return header.size() > 0; }));
    ASSERT_EQ(model_->budgetLines().size(), 1);
    EXPECT_TRUE(model_->budgetLines()[0].over);
    EXPECT_EQ(upcoming.size(), 0);
}

} // namespace
} // namespace dravik
