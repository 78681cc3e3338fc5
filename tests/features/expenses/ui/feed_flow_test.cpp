/*
 * Plays whole user actions in a real feed window, with keys, mouse drags and scrolling, and checks
 * both what the scene shows and what the store holds. Input goes to the window, the feed writes to
 * the database, and the rows come back through the models, so the tests wait for a condition at
 * each stage. Where nothing should happen there is no condition to wait for, and the store is
 * settled first. Items are compared by address to tell a kept tile from one made again.
 */
#include "feed_scene.h"

#include "core/utils/dates.h"
#include "support/async.h"
#include "support/settle.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <future>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Gives the first tile whose expense has this title, or null. The null lets callers poll both for
// a row to appear and for it to vanish.
QObject* tileTitled(const test::FeedScene& scene, const QString& title)
{
    for (QObject* t : scene.findAll(QStringLiteral("expenseTile")))
        if (t->property("expense").toMap().value(QStringLiteral("title")).toString() == title)
            return t;
    return nullptr;
}

// Opens the sheet by its shortcut and waits for it; the result is null if it never comes.
QObject* openSheet(test::FeedScene& scene)
{
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QObject* sheet = nullptr;
    waitUntil([&] { return (sheet = scene.find(QStringLiteral("appSheet"))) != nullptr; });
    return sheet;
}

TEST(FeedFlow, ControlNTypeAmountAndTitleEnterStoresAndShowsTheRow)
{
    test::FeedScene scene;
    openSheet(scene);
    QObject* amount = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        amount = scene.find(QStringLiteral("amountField"));
        return amount && amount->property("activeFocus").toBool();
    })) << "the amount field has the focus when the sheet opens";

    // Letters are dropped by the amount field's filter.
    scene.type(QStringLiteral("2x50"));
    EXPECT_EQ(amount->property("text").toString(), "250");
    // The keyboard alone: Tab walks from the amount (past the currency toggle) to the title.
    QObject* title = scene.find(QStringLiteral("titleField"));
    // Bounded at four steps, so a broken focus chain fails the assertion below and does not loop
    // for ever.
    for (int i = 0; i < 4 && !title->property("activeFocus").toBool(); ++i) {
        QTest::keyClick(scene.window(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(title->property("activeFocus").toBool());
    scene.type(QStringLiteral("Coffee beans"));
    QTest::keyClick(scene.window(), Qt::Key_Return);

    QList<Expense> stored;
    ASSERT_TRUE(waitUntil([&] {
        stored = await(scene.db().recentExpensesOnce());
        return !stored.isEmpty();
    }));
    ASSERT_EQ(stored.size(), 1);
    // 250 roubles are 25000 minor units; the dropped letter leaves no trace in the amount.
    EXPECT_EQ(stored[0].amountMinor, 25000);
    EXPECT_EQ(stored[0].title, "Coffee beans");
    EXPECT_EQ(stored[0].currency, "RUB");
    EXPECT_EQ(stored[0].recurrence, "none");
    EXPECT_TRUE(stored[0].pending);

    ASSERT_TRUE(waitUntil([&] { return tileTitled(scene, "Coffee beans") != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return scene.find(QStringLiteral("appSheet")) == nullptr; }))
        << "the sheet closes after saving";
    QObject* label = scene.find(QStringLiteral("dayLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), "Today");
}

TEST(FeedFlow, ZeroAmountKeepsTheSheetOpenAndWritesNothing)
{
    test::FeedScene scene;
    openSheet(scene);
    ASSERT_TRUE(waitUntil([&] {
        QObject* a = scene.find(QStringLiteral("amountField"));
        return a && a->property("activeFocus").toBool();
    }));
    scene.type(QStringLiteral("0,00"));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    // A write sent by mistake would have landed by now, so the empty store below means something.
    test::settle(scene.db());
    EXPECT_NE(scene.find(QStringLiteral("appSheet")), nullptr);
    EXPECT_TRUE(await(scene.db().recentExpensesOnce()).isEmpty());
}

TEST(FeedFlow, SwipingARowRightToLeftSoftDeletesIt)
{
    test::FeedScene scene;
    await(scene.db().upsertExpense(test::roubleExpense(
        QStringLiteral("e-1"), QStringLiteral("Taxi"), 90000, Dates::today(SystemClock()))));

    QQuickItem* tile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tile = qobject_cast<QQuickItem*>(tileTitled(scene, "Taxi"));
        return tile && tile->isVisible() && tile->width() > 0;
    }));
    ASSERT_TRUE(scene.waitStill(tile)); // the card's entry is over

    // Left to right does nothing.
    const QPointF mid = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2));
    auto drag = [&](double dx) {
        QPoint p = mid.toPoint();
        QTest::mousePress(scene.window(), Qt::LeftButton, {}, p);
        // The pointer travels in ten timed steps, since a single jump from press to release would
        // not look like a drag. For dx = 200 the stops are 20, 40 and so on up to 200.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(scene.window(), p + QPoint(int(dx * i / 10), 0), 10);
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, p + QPoint(int(dx), 0), 10);
    };
    drag(tile->width() * 0.7);
    // No change is expected, so there is nothing to wait for but the store coming to rest.
    test::settle(scene.db());
    EXPECT_FALSE(await(scene.db().expensesByIdsOnce({"e-1"}))[0].deleted);

    // From the middle it is half a width to the edge, so 0.7 of the width ends beyond the row.
    drag(-tile->width() * 0.7);
    // Found by id even when deleted, because the swipe sets a flag on the row and does not erase
    // it.
    ASSERT_TRUE(waitUntil([&] { return await(scene.db().expensesByIdsOnce({"e-1"}))[0].deleted; }));
    EXPECT_TRUE(await(scene.db().expensesByIdsOnce({"e-1"}))[0].pending);
    EXPECT_TRUE(waitUntil([&] { return tileTitled(scene, "Taxi") == nullptr; }));
}

ExpensesCompanion writeable(const QString& id, const QString& title, const QString& day)
{
    return test::roubleExpense(id, title, 1000, day);
}

TEST(FeedFlow, ANewRowLeavesTheOtherCardsAndRowsInPlace)
{
    test::FeedScene scene;
    const QString today = Dates::today(SystemClock());
    // The key is parsed, moved back a day and turned into a key again, which stays right across
    // the ends of months.
    const QString earlier = Dates::key(QDate::fromString(today, Qt::ISODate).addDays(-1));
    await(scene.db().upsertExpense(writeable("a", "Bread", today)));
    await(scene.db().upsertExpense(writeable("b", "Rent", earlier)));
    QObject* bread = nullptr;
    QObject* rent = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        bread = tileTitled(scene, "Bread");
        rent = tileTitled(scene, "Rent");
        return bread && rent;
    }));
    // Kept as addresses: a card that was rebuilt would differ here even if it looked the same.
    const QList<QObject*> cards = scene.findAll(QStringLiteral("dayCard"));

    await(scene.db().upsertExpense(writeable("c", "Milk", today)));
    ASSERT_TRUE(waitUntil([&] { return tileTitled(scene, "Milk") != nullptr; }));
    EXPECT_EQ(tileTitled(scene, "Bread"), bread) << "the old row of the day keeps its tile";
    EXPECT_EQ(tileTitled(scene, "Rent"), rent) << "the other day's row keeps its tile";
    // Milk falls on today, which already has a card, so the list has to be the same cards in the
    // same order.
    EXPECT_EQ(scene.findAll(QStringLiteral("dayCard")), cards);
}

// Drags a row sideways by `dx` from its middle.
void swipe(const test::FeedScene& scene, QQuickItem* tile, double dx)
{
    const QPoint p = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    QTest::mousePress(scene.window(), Qt::LeftButton, {}, p);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(scene.window(), p + QPoint(int(dx * i / 10), 0), 10);
    QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, p + QPoint(int(dx), 0), 10);
}

QQuickItem* shownTile(const test::FeedScene& scene, const QString& title)
{
    // Waits until the tile is visible and has a width, then until it stops moving. Positions taken
    // during the entry animation would put the drag in the wrong place, so a tile that never rests
    // gives null.
    QQuickItem* tile = nullptr;
    const bool found = waitUntil([&] {
        tile = qobject_cast<QQuickItem*>(tileTitled(scene, title));
        return tile && tile->isVisible() && tile->width() > 0;
    });
    return found && scene.waitStill(tile) ? tile : nullptr; // the card's entry is over
}

TEST(FeedFlow, ASwipedRowClosesItsGapBeforeTheStoreAnswers)
{
    test::FeedScene scene;
    const QString today = Dates::today(SystemClock());
    await(scene.db().upsertExpense(writeable("a", "Bread", today)));
    // A second row of the same day keeps the card alive once Bread is gone, so its height can be
    // measured throughout.
    await(scene.db().upsertExpense(writeable("b", "Milk", today)));
    QQuickItem* bread = shownTile(scene, "Bread");
    ASSERT_TRUE(bread);
    ASSERT_TRUE(shownTile(scene, "Milk"));
    auto* card = qobject_cast<QQuickItem*>(scene.find(QStringLiteral("dayCard")));
    const qreal before = card->height();
    const qreal row = bread->height();

    // Hold the store's worker, so the delete waits behind this job.
    std::promise<void> release;
    // A shared future can be copied, so the job carries its own copy and waits on that.
    std::shared_future<void> gate = release.get_future().share();
    bool released = false;
    // If an assertion returns early, the guard lets the job go; otherwise the store's worker would
    // still be waiting when the scene is torn down. The flag is there because setting a promise
    // twice throws.
    auto unblock = qScopeGuard([&] {
        if (!released)
            release.set_value();
    });
    // The task is held and not awaited yet: the test goes on while the worker sits in this job.
    QCoro::Task<> busy
        = scene.db().transaction([gate](SqlConnection&) { gate.wait(); }, TableSet());

    swipe(scene, bread, -bread->width() * 0.7);
    // The store cannot have answered yet, so the row must have been hidden by the view itself.
    ASSERT_TRUE(waitUntil([&] { return !bread->isVisible(); })) << "the row closes its gap";
    EXPECT_TRUE(waitUntil([&] { return std::abs(card->height() - (before - row)) <= 3; }));
    const qreal closed = card->height();
    EXPECT_NEAR(closed, before - row, 3);

    // The flag is set first, so the guard does not set the promise a second time on leaving the
    // test.
    released = true;
    release.set_value();
    await(std::move(busy));
    ASSERT_TRUE(waitUntil([&] { return tileTitled(scene, "Bread") == nullptr; }));
    // Compared exactly, without the tolerance used above: the hidden row already took no room, so
    // its removal must not move anything.
    EXPECT_EQ(card->height(), closed) << "no jump when the store's answer removes the row";
    EXPECT_TRUE(await(scene.db().expensesByIdsOnce({"a"}))[0].deleted);
}

TEST(FeedFlow, WhenTheStoreRefusesTheDeleteTheRowComesBack)
{
    test::FeedScene scene;
    await(scene.db().upsertExpense(writeable("a", "Bread", Dates::today(SystemClock()))));
    QQuickItem* bread = shownTile(scene, "Bread");
    ASSERT_TRUE(bread);
    const qreal row = bread->height();
    // The trigger fires on updates of the deleted column, which is what a swipe writes. It is
    // added after the row, and other writes still go through.
    await(scene.db().transaction(
        [](SqlConnection& c) {
            c.execute("CREATE TRIGGER refuse_delete BEFORE UPDATE OF deleted ON expenses"
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        },
        TableSet()));

    // The signal is named as a string because the tile is known here only as a QQuickItem, which
    // has no such member to point to.
    QSignalSpy dismissed(bread, SIGNAL(dismissedChanged()));
    swipe(scene, bread, -bread->width() * 0.7);
    auto* face = qobject_cast<QQuickItem*>(scene.find(QStringLiteral("tileFace")));
    ASSERT_TRUE(face);
    // All four must hold together: the flag is cleared, the tile is visible at its full height,
    // and its face is back at x = 0.
    EXPECT_TRUE(waitUntil([&] {
        return !bread->property("dismissed").toBool() && bread->isVisible()
            && bread->height() == row && face->x() == 0;
    })) << "the row slides back in";
    EXPECT_EQ(dismissed.count(), 2) << "swiped away, then back";
    test::settle(scene.db());
    EXPECT_EQ(bread->height(), row);
    EXPECT_EQ(tileTitled(scene, "Bread"), bread);
    EXPECT_FALSE(await(scene.db().expensesByIdsOnce({"a"}))[0].deleted);
}

TEST(FeedFlow, SheetIsADialogFrom720AndABottomSheetBelow)
{
    // The two widths on either side of the border: 720 is the first to get the dialog, 719 the
    // last to get the bottom sheet.
    for (auto [width, bottom] : {std::pair{720, false}, std::pair{719, true}}) {
        test::FeedScene scene(width, 800);
        QObject* sheet = openSheet(scene);
        ASSERT_TRUE(sheet) << width;
        EXPECT_EQ(sheet->property("bottomSheet").toBool(), bottom) << width;
    }
}

} // namespace
} // namespace dravik

namespace dravik {
namespace {

// The titles of the expense rows the feed has made and shows.
QStringList madeRows(const test::FeedScene& scene)
{
    QStringList titles;
    // Asks for the shown tiles, not for all that exist, so hidden copies do not count.
    for (QQuickItem* tile : scene.shownAll(QStringLiteral("expenseTile")))
        titles << tile->property("expense").toMap().value(QStringLiteral("title")).toString();
    return titles;
}

TEST(FeedFlow, ABusyDayMakesTheRowsInViewAndTheRestAsTheFeedScrolls)
{
    // Hundreds, as a store of a million rows over ten years holds: a card far taller than
    // the view.
    constexpr int kRows = 300;
    test::FeedScene scene;
    const QString today = Dates::today(SystemClock());
    // Written at once into the empty feed, so the day's card enters (sliding) with all its
    // rows.
    auto rows = [today](SqlConnection& c) {
        // One prepared statement serves all 300 rows; it has to be reset before new values are
        // bound.
        auto& insert = c.cached(
            R"(INSERT INTO "expenses" ("id", "title", "amount_minor",)"
            R"( "currency", "spent_on", "updated_at_ms") VALUES (?, ?, 1000, 'RUB', ?, ?))");
        for (int i = 0; i < kRows; ++i) {
            insert.reset();
            // The number is padded to three digits, as in Row 007. The change time grows with i,
            // and the latest change comes first, so Row 299 heads the day and Row 000 closes it.
            insert.bindAll(QStringLiteral("e%1").arg(i),
                QStringLiteral("Row %1").arg(i, 3, 10, QLatin1Char('0')), today,
                std::int64_t(1000 + i));
            insert.execute();
        }
    };
    // The insert is plain SQL, so the table it changes is named along with it. One transaction for
    // all rows means the feed never sees the day half filled.
    await(scene.db().transaction(std::move(rows), TableSet(Table::expenses)));
    ASSERT_TRUE(waitUntil([&] { return !madeRows(scene).isEmpty(); }));
    ASSERT_TRUE(scene.waitStill(qobject_cast<QQuickItem*>(scene.find(QStringLiteral("dayCard")))));

    // 760 high: the view holds about ten rows of sixty, and they are all made.
    const QStringList made = madeRows(scene);
    EXPECT_GE(made.size(), 10) << made.join(' ').toStdString();
    // Leaves room for some rows made beyond the view, yet stays far below 300, which would mean
    // that the whole day was built.
    EXPECT_LT(made.size(), 40);
    auto* card = qobject_cast<QQuickItem*>(scene.find(QStringLiteral("dayCard")));
    ASSERT_TRUE(card);
    // 300 rows at 60 each come to 18000, though only a few of them exist as items.
    EXPECT_GT(card->height(), kRows * 60) << "the card is as tall as all its rows";

    // Scrolled to its end, the first row written (the oldest change, last in the day) is made.
    auto* list = qobject_cast<QQuickItem*>(scene.find(QStringLiteral("feedList")));
    ASSERT_TRUE(list);
    // The end of the list is its origin plus the content height, less one view height. The origin
    // is included because a ListView may shift it away from 0 as items come and go.
    list->setProperty("contentY",
        list->property("contentHeight").toReal() + list->property("originY").toReal()
            - list->height());
    // Rows are made in answer to the scroll, so the last one may take a moment to appear.
    EXPECT_TRUE(waitUntil([&] { return madeRows(scene).contains(QStringLiteral("Row 000")); }))
        << madeRows(scene).join(' ').toStdString();
}

} // namespace
} // namespace dravik
