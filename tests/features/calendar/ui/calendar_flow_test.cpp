#include "calendar_scene.h"

#include "core/utils/money.h"
#include "support/async.h"
#include "support/settle.h"

#include <QtTest/QTest>

#include <functional>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::AccessibleTree;
using test::await;
using test::expenseOn;
using test::waitUntil;

class CalendarFlow : public ::testing::Test {
protected:
    void SetUp() override { AccessibleTree::activate(); }

    static bool monthIs(test::CalendarScene& scene, const QString& key)
    {
        return waitUntil([&] { return scene.model()->monthKey() == key; });
    }
    // The month stays where it is for a while.
    static bool monthStays(test::CalendarScene& scene, const QString& key)
    {
        test::settle(scene.db());
        return scene.model()->monthKey() == key;
    }
};

TEST_F(CalendarFlow, ArrowsTodayAndTheWheelChangeTheMonthOncePerGesture)
{
    test::CalendarScene scene(1000);
    // Side by side: the grid column is 0.56 of the width, at least 560.
    QQuickItem* column = scene.shown("gridColumn");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->width(), 560);
    EXPECT_EQ(scene.model()->monthKey(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(
        scene.shown("calendarTitle")->property("text").toString(), QStringLiteral("March 2026"));
    EXPECT_FALSE(scene.shown("todayButton"));

    // Two presses of the down arrow within the limit move one month.
    ASSERT_TRUE(scene.press(QStringLiteral("Next month"), QAccessible::Button));
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-04-01")));
    ASSERT_TRUE(scene.press(QStringLiteral("Next month"), QAccessible::Button));
    EXPECT_TRUE(monthStays(scene, QStringLiteral("2026-04-01")));
    scene.monotonicMs += 400;
    ASSERT_TRUE(scene.press(QStringLiteral("Previous month"), QAccessible::Button));
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-03-01")));
    scene.monotonicMs += 400;
    ASSERT_TRUE(scene.press(QStringLiteral("Previous month"), QAccessible::Button));
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-02-01")));
    EXPECT_TRUE(waitUntil([&] {
        return scene.shown("calendarTitle")->property("text").toString()
            == QStringLiteral("February 2026");
    }));

    // "Today" comes back at once, without the limit, and then hides.
    ASSERT_TRUE(scene.press(QStringLiteral("Today"), QAccessible::Button));
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-03-01")));
    EXPECT_TRUE(waitUntil([&] { return !scene.shown("todayButton"); }));

    // A mouse wheel: three notches down in one turn move one month, the next turn another.
    scene.monotonicMs += 400;
    QQuickItem* grid = scene.shown("gridWheelArea");
    ASSERT_TRUE(grid);
    for (int i = 0; i < 3; ++i)
        scene.wheel(grid, {}, {0, -120});
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-04-01")));
    EXPECT_TRUE(monthStays(scene, QStringLiteral("2026-04-01")));
    scene.monotonicMs += 400;
    scene.wheel(grid, {}, {0, -120});
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-05-01")));

    // A trackpad pan up: the begin phase empties what was gathered, pixels count.
    scene.monotonicMs += 400;
    scene.wheel(grid, {}, {0, -60}); // 60 gathered towards the next month
    scene.wheel(grid, {0, 0}, {0, 0}, Qt::ScrollBegin);
    for (int i = 0; i < 6; ++i)
        scene.wheel(grid, {0, 20}, {0, 60}, Qt::ScrollUpdate);
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-04-01")));
    scene.wheel(grid, {0, 300}, {0, 900}, Qt::ScrollMomentum);
    scene.monotonicMs += 400;
    scene.wheel(grid, {0, 300}, {0, 900}, Qt::ScrollMomentum);
    EXPECT_TRUE(monthStays(scene, QStringLiteral("2026-04-01")));

    // A tap selects its day here as well.
    ASSERT_TRUE(scene.waitAllStill()); // the month's entry
    // Found after the entry: the grid may make its cells anew while the month comes in.
    QQuickItem* tenth = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tenth = scene.shown("cell-2026-04-10")) != nullptr; }));
    scene.click(tenth);
    EXPECT_TRUE(
        waitUntil([&] { return scene.model()->selectedDay() == QStringLiteral("2026-04-10"); }));
    scene.model()->jumpToToday();
    scene.model()->nextMonth();
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-04-01")));

    // The month is the feed's as well, so it is still there when the section comes back.
    scene.reopen();
    EXPECT_EQ(scene.model()->monthKey(), QStringLiteral("2026-04-01"));
    // It opens on today, and the card follows into the month on show.
    EXPECT_EQ(scene.model()->selectedDay(), QStringLiteral("2026-04-15"));
}

TEST_F(CalendarFlow, AFastVerticalDragMovesOneMonthAndASlowOneNone)
{
    test::CalendarScene scene(1000);
    ASSERT_TRUE(scene.waitAllStill()); // the month's entry
    const auto cell = [&](const char* day) {
        QQuickItem* found = nullptr;
        waitUntil([&] {
            return (found = scene.shown(QStringLiteral("cell-") + QLatin1String(day))) != nullptr;
        });
        return found;
    };
    struct Case {
        const char* what;
        int dy, steps, stepMs;
        const char* month; // where the month is after the release
    };
    // Fast: 120 px in 60 ms, 2000 px/s. Slow: 120 px in 1.2 s, 100 px/s, past the drag
    // threshold all the same.
    const Case cases[] = {
        {"fast up", -120, 6, 10, "2026-04-01"},
        {"slow up", -120, 6, 200, "2026-04-01"},
        {"fast down", 120, 6, 10, "2026-03-01"},
        {"slow down", 120, 6, 200, "2026-03-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.monotonicMs += 1000;
        QQuickItem* from
            = cell(scene.model()->monthKey() == QStringLiteral("2026-04-01") ? "2026-04-11"
                                                                             : "2026-03-11");
        ASSERT_TRUE(from);
        scene.drag(from, c.dy, c.steps, c.stepMs);
        if (QLatin1String(c.what).startsWith(QLatin1String("slow")))
            EXPECT_TRUE(monthStays(scene, QLatin1String(c.month)));
        else
            EXPECT_TRUE(monthIs(scene, QLatin1String(c.month)));
        // A drag is no tap: the day it started on is not selected (the card keeps the 15th
        // of the month on show).
        EXPECT_EQ(scene.model()->selectedDay(), QString::fromLatin1(c.month).left(8) + "15");
        ASSERT_TRUE(scene.waitAllStill()); // the month's entry
    }
}

QStringList cellLines(test::CalendarScene& scene, const QString& key)
{
    QQuickItem* cell = scene.shown(QStringLiteral("cell-") + key);
    QStringList out;
    if (cell)
        for (const FeedAmount& line : cell->property("info").value<CalendarCell>().lines)
            out << line.text;
    return out;
}

int shownCount(test::CalendarScene& scene, const QString& name)
{
    int n = 0;
    QQuickItem* card = scene.shown(QStringLiteral("dayCard"));
    if (!card)
        return 0;
    QList<QQuickItem*> pending{card};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name && item->isVisible())
            ++n;
        pending += item->childItems();
    }
    return n;
}

// Clicks a day's cell with the pointer.
void tap(test::CalendarScene& scene, const char* day)
{
    QQuickItem* cell = scene.shown(QStringLiteral("cell-") + QLatin1String(day));
    ASSERT_TRUE(cell);
    scene.click(cell);
    EXPECT_TRUE(waitUntil([&] { return scene.model()->selectedDay() == QLatin1String(day); }))
        << "aimed at " << day << ", selected " << scene.model()->selectedDay().toStdString();
}

// The card always names a day of the month on show, and today's card lists today's expenses
// whatever month was shown before.
TEST_F(CalendarFlow, TheDayCardFollowsTheMonthOnShow)
{
    test::CalendarScene scene(1000);
    await(scene.db().upsertExpense(expenseOn("lunch", "Lunch", 45000, "2026-03-15")));
    const auto heading = [&] {
        QQuickItem* h = scene.shown("dayHeading");
        return h ? h->property("text").toString() : QString();
    };
    const auto todayListed = [&] {
        return heading() == QStringLiteral("Today · March") && !scene.shown("dayEmptyText")
            && shownCount(scene, "expenseTile") == 1;
    };
    ASSERT_TRUE(waitUntil(todayListed)) << heading().toStdString();

    struct Step {
        const char* press;
        const char* month;
        const char* selected;
        const char* heading;
    };
    const Step steps[] = {
        // The same day of the next month.
        {"Next month", "2026-04-01", "2026-04-15", "Wednesday · April"},
        // Back in today's month: today again.
        {"Previous month", "2026-03-01", "2026-03-15", "Today · March"},
        {"Previous month", "2026-02-01", "2026-02-15", "Sunday · February"},
    };
    for (const Step& step : steps) {
        scene.monotonicMs += 400;
        ASSERT_TRUE(scene.press(QString::fromLatin1(step.press), QAccessible::Button));
        ASSERT_TRUE(monthIs(scene, QString::fromLatin1(step.month)));
        EXPECT_EQ(scene.model()->selectedDay(), QString::fromLatin1(step.selected));
        EXPECT_TRUE(waitUntil([&] { return heading() == QString::fromUtf8(step.heading); }))
            << step.press << ": " << heading().toStdString();
    }
    // The 31st becomes the last day of a shorter month.
    scene.monotonicMs += 400;
    ASSERT_TRUE(scene.press(QStringLiteral("Next month"), QAccessible::Button));
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-03-01")));
    ASSERT_TRUE(waitUntil(todayListed)) << heading().toStdString();
    scene.model()->selectDay(QStringLiteral("2026-03-31"));
    scene.monotonicMs += 400;
    ASSERT_TRUE(scene.press(QStringLiteral("Next month"), QAccessible::Button));
    ASSERT_TRUE(monthIs(scene, QStringLiteral("2026-04-01")));
    EXPECT_EQ(scene.model()->selectedDay(), QStringLiteral("2026-04-30"));

    // The feed's month arrows move the calendar's month too: reopened on another month, the
    // card starts on a day of that month.
    scene.reopen();
    EXPECT_EQ(scene.model()->monthKey(), QStringLiteral("2026-04-01"));
    EXPECT_EQ(scene.model()->selectedDay(), QStringLiteral("2026-04-15"));
    ASSERT_TRUE(scene.press(QStringLiteral("Today"), QAccessible::Button));
    EXPECT_TRUE(waitUntil(todayListed)) << heading().toStdString();
}

// A cell tells the currency by its sign where it has room, and a narrow one shrinks its
// figures rather than clip them; a screen reader hears the full amounts.
TEST_F(CalendarFlow, CellAmountsShowTheirSignWhereTheyFitAndNeverClip)
{
    for (const int width : {999, 360}) {
        test::CalendarScene scene(width);
        await(scene.db().upsertExpense(expenseOn("taxi", "Taxi", 90000, "2026-03-10")));
        await(scene.db().upsertExpense(expenseOn("books", "Books", 1599, "2026-03-10", "USD")));
        QList<QQuickItem*> amounts;
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* cell = scene.shown("cell-2026-03-10");
            amounts.clear();
            std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
                for (QQuickItem* child : item->childItems()) {
                    if (child->objectName() == QStringLiteral("cellAmount") && child->isVisible())
                        amounts << child;
                    collect(child);
                }
            };
            if (cell)
                collect(cell);
            return amounts.size() == 2;
        })) << width;
        QStringList texts;
        for (QQuickItem* a : amounts) {
            texts << a->property("text").toString();
            EXPECT_LE(a->implicitWidth(), a->width() + 0.5)
                << width << " " << texts.last().toStdString();
        }
        if (width == 999) {
            EXPECT_EQ(texts, QStringList({"900 \u20BD", "$15.99"}));
        }
        QQuickItem* cell = scene.shown("cell-2026-03-10");
        EXPECT_TRUE(cell->property("info").value<CalendarCell>().spokenName.contains("$15.99"))
            << width;
    }
}

TEST_F(CalendarFlow, TappedDayFillsTheCardAndAnExpenseAddedThereShowsInItsCell)
{
    test::CalendarScene scene(999);
    // One column below 1000.
    EXPECT_TRUE(scene.shown("calendarColumn"));
    EXPECT_FALSE(scene.shown("gridColumn"));
    // The grid does not take the wheel there: the column scrolls instead.
    ASSERT_TRUE(scene.shown("gridWheelArea"));
    EXPECT_FALSE(scene.shown("gridWheelArea")->isEnabled());

    await(scene.db().upsertExpense(expenseOn("taxi", "Taxi", 90000, "2026-03-10")));
    await(scene.db().upsertExpense(expenseOn("books", "Books", 2400, "2026-03-10", "USD")));
    await(scene.db().upsertExpense(
        expenseOn("rent", "Rent", 4500000, "2026-02-20", "RUB", "monthly")));
    await(scene.db().upsertWishlistItem(test::planOn(QStringLiteral("lamp"),
        QStringLiteral("Desk lamp"), 350000, QStringLiteral("2026-03-20"))));

    ASSERT_TRUE(waitUntil([&] {
        return cellLines(scene, "2026-03-10") == QStringList({"900", "24"});
    })) << cellLines(scene, "2026-03-10").join('|').toStdString();
    // The rent still to come and the plan mark the 20th.
    const auto marked = [&](bool CalendarCell::*marker) {
        QQuickItem* twentieth = scene.shown("cell-2026-03-20");
        return twentieth && twentieth->property("info").value<CalendarCell>().*marker;
    };
    EXPECT_TRUE(
        waitUntil([&] { return marked(&CalendarCell::coming) && marked(&CalendarCell::plans); }));
    EXPECT_EQ(cellLines(scene, "2026-03-20"), QStringList({"45k"}));

    // The card starts on today, which has nothing.
    EXPECT_TRUE(scene.shown("dayEmptyText"));

    tap(scene, "2026-03-10");
    ASSERT_TRUE(waitUntil([&] {
        return scene.shown("dayHeading")->property("text").toString()
            == QStringLiteral("Tuesday · March");
    }));
    EXPECT_TRUE(waitUntil([&] { return shownCount(scene, "expenseTile") == 2; }))
        << shownCount(scene, "expenseTile") << " tiles, " << scene.model()->dayExpenses()->count()
        << " expenses, selected " << scene.model()->selectedDay().toStdString() << ", month "
        << scene.model()->monthKey().toStdString() << " cells "
        << cellLines(scene, "2026-03-10").join('|').toStdString();
    EXPECT_FALSE(scene.shown("dayEmptyText"));
    EXPECT_TRUE(scene.shown("todayButton"));

    tap(scene, "2026-03-20");
    ASSERT_TRUE(waitUntil([&] { return shownCount(scene, "planTile") == 1; }));
    // The rent still to come, as a faded row.
    EXPECT_EQ(shownCount(scene, "expenseTile"), 1);

    // "Add expense" opens the sheet on the selected day; the new expense lands in its cell.
    tap(scene, "2026-03-10");
    ASSERT_TRUE(
        waitUntil([&] { return scene.model()->selectedDay() == QStringLiteral("2026-03-10"); }));
    ASSERT_TRUE(scene.press(QStringLiteral("Add expense"), QAccessible::Button));
    QObject* form = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* sheet = scene.shown("quickAddSheet");
        QQuickItem* amount = scene.shown("amountField");
        form = sheet ? sheet->property("model").value<QObject*>() : nullptr;
        return form && amount && amount->hasActiveFocus();
    }));
    EXPECT_EQ(form->property("date").toString(), QStringLiteral("2026-03-10"));
    ASSERT_TRUE(scene.waitOpened(QStringLiteral("appSheet")));
    for (char ch : {'5', '0', '0'})
        QTest::keyClick(scene.window(), ch);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return cellLines(scene, "2026-03-10") == QStringList({"1.4k", "24"});
    })) << cellLines(scene, "2026-03-10").join('|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return shownCount(scene, "expenseTile") == 3; }));
}

// The ids of the expense rows made in the day card.
QStringList madeRows(test::CalendarScene& scene)
{
    QStringList ids;
    QQuickItem* card = scene.shown(QStringLiteral("dayCard"));
    QList<QQuickItem*> pending{card};
    while (card && !pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == QLatin1String("expenseTile") && item->isVisible())
            ids << item->property("expense").toMap().value(QStringLiteral("id")).toString();
        pending += item->childItems();
    }
    return ids;
}

TEST_F(CalendarFlow, ABusyDayMakesTheRowsInViewAndTheRestAsTheColumnScrolls)
{
    test::CalendarScene scene(1000);
    constexpr int kRows = 40;
    for (int i = 0; i < kRows; ++i)
        await(scene.db().upsertExpense(
            expenseOn(QStringLiteral("e%1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("Lunch"), 50000 + i, "2026-03-05")));
    ASSERT_TRUE(waitUntil([&] { return !cellLines(scene, "2026-03-05").isEmpty(); }));
    tap(scene, "2026-03-05");
    ASSERT_TRUE(waitUntil([&] { return scene.model()->dayExpenses()->count() == kRows; }));
    ASSERT_TRUE(scene.waitAllStill()); // the card's entry

    // 860 high: some rows of sixty, not forty.
    QStringList made = madeRows(scene);
    EXPECT_GT(made.size(), 5);
    EXPECT_LT(made.size(), kRows);
    EXPECT_TRUE(made.contains(QStringLiteral("e00")));
    // The card is as tall as all its rows.
    QQuickItem* card = scene.shown("dayCard");
    EXPECT_GT(card->height(), kRows * 60);

    // Scrolled to its end, the last rows and the button are made.
    auto* column = qobject_cast<QQuickItem*>(scene.shown("dayColumn"));
    ASSERT_TRUE(column);
    column->setProperty("contentY", column->property("contentHeight").toReal() - column->height());
    EXPECT_TRUE(waitUntil([&] { return madeRows(scene).contains(QStringLiteral("e39")); }))
        << madeRows(scene).join(' ').toStdString();
    EXPECT_FALSE(madeRows(scene).contains(QStringLiteral("e00")))
        << madeRows(scene).join(' ').toStdString();
    EXPECT_TRUE(scene.shown("addOnDayButton"));
}

// The card's tiles taken over by another day show that day's rows, each with its own amount;
// a day sharing a row with the last one shows its own rows too.
TEST_F(CalendarFlow, AnotherDaysRowsFillTheCardsTiles)
{
    test::CalendarScene scene(1000);
    await(scene.db().upsertExpense(expenseOn("taxi", "Taxi", 90000, "2026-03-10")));
    await(scene.db().upsertExpense(expenseOn("books", "Books", 2400, "2026-03-10", "USD")));
    await(scene.db().upsertExpense(expenseOn("lunch", "Lunch", 45000, "2026-03-12")));
    await(scene.db().upsertExpense(expenseOn("cinema", "Cinema", 70000, "2026-03-12")));
    await(scene.db().upsertExpense(expenseOn("fuel", "Fuel", 300000, "2026-03-13")));
    const auto titles = [&] {
        QStringList shown;
        for (QQuickItem* tile : scene.shownAll(QStringLiteral("expenseTile")))
            shown << tile->property("expense").toMap().value(QStringLiteral("title")).toString();
        return shown;
    };
    const struct {
        const char* day;
        QStringList titles;
    } days[] = {
        {"2026-03-10", {"Taxi", "Books"}},
        {"2026-03-12", {"Lunch", "Cinema"}},
        {"2026-03-13", {"Fuel"}},
        {"2026-03-10", {"Taxi", "Books"}},
    };
    for (const auto& d : days) {
        tap(scene, d.day);
        auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        EXPECT_TRUE(waitUntil([&] { return sorted(titles()) == sorted(d.titles); }))
            << d.day << ": " << titles().join('|').toStdString();
    }
    // A write on the day on show: its rows stay its own.
    await(scene.db().upsertExpense(expenseOn("tram", "Tram", 5000, "2026-03-10")));
    EXPECT_TRUE(waitUntil([&] { return titles().size() == 3 && titles().contains("Tram"); }))
        << titles().join('|').toStdString();
}

} // namespace
} // namespace dravik
