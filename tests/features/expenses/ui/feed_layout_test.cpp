/*
 * Checks how the feed places its parts in a real window at several sizes, reading geometry in
 * scene coordinates. Each test builds its own scene, seeds the store where rows are needed, waits
 * until the wanted items exist and, where it measures positions, until they have come to rest. The
 * waits matter because rows arrive through the database and cards animate in, so an early reading
 * would compare passing positions.
 */
#include "feed_scene.h"

#include "core/utils/dates.h"
#include "support/async.h"

#include <QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Takes the item's own rectangle through all its parents' transforms, so items from different
// branches of the tree can be compared directly.
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Rows differ by id, title and amount (n = 3 gives e-3, Row 3, 1003 minor units), and all fall on
// today, so they land in the month the feed opens on.
ExpensesCompanion expense(int n)
{
    return test::roubleExpense(QStringLiteral("e-%1").arg(n), QStringLiteral("Row %1").arg(n),
        1000 + n, Dates::today(SystemClock()));
}

TEST(FeedLayout, OnlyTheLayoutOnShowIsBuilt)
{
    test::FeedScene scene(1280, 860);
    await(scene.db().upsertExpense(expense(1)));
    ASSERT_TRUE(waitUntil([&] { return !scene.findAll(QStringLiteral("expenseTile")).isEmpty(); }));
    // The first pass keeps the starting width; the next two switch the layout to narrow and back,
    // so leftovers of either layout would be counted.
    for (int width : {1280, 800, 1280}) {
        scene.window()->resize(width, 860);
        ASSERT_TRUE(waitUntil([&] {
            return scene.window()->contentItem()->width() == width
                && scene.findAll(QStringLiteral("expenseTile")).size() == 1;
        })) << width;
        // Everything built counts, shown or not.
        EXPECT_EQ(scene.findAll(QStringLiteral("addExpenseButton")).size(), 1) << width;
        // The search includes hidden items, so a size of one shows that no second list is kept;
        // visibility is then checked on its own.
        const QList<QObject*> lists = scene.findAll(QStringLiteral("feedList"));
        ASSERT_EQ(lists.size(), 1) << width;
        EXPECT_TRUE(qobject_cast<QQuickItem*>(lists[0])->isVisible()) << width;
        EXPECT_EQ(scene.findAll(QStringLiteral("expenseTile")).size(), 1) << width;
    }
}

TEST(FeedLayout, EmptyStateIsCentredAndItsTextsFitTheBlock)
{
    for (QSize size : {QSize(1280, 860), QSize(800, 760), QSize(600, 900)}) {
        test::FeedScene scene(size.width(), size.height());
        QList<QQuickItem*> blocks;
        // The condition also stores what it found, so blocks holds the result of the pass that
        // succeeded.
        ASSERT_TRUE(waitUntil([&] { return (blocks = scene.shownAll("emptyBlock")).size() == 1; }))
            << size.width();
        ASSERT_TRUE(scene.waitStill(blocks[0])) << size.width();
        QQuickItem* block = blocks[0];
        QQuickItem* empty = block->parentItem();
        const QRectF b = sceneRect(block);
        const QRectF e = sceneRect(empty);
        EXPECT_NEAR(b.center().x(), e.center().x(), 1) << size.width();
        // In one column the month header above shares the centre line; in two it keeps its
        // column (see below).
        const QList<QQuickItem*> headers = scene.shownAll("monthTitle");
        ASSERT_EQ(headers.size(), 1) << size.width();
        QQuickItem* card = headers[0];
        // Climbs from the title to its enclosing card; without such a parent the loop ends on null
        // and the assertion stops the test.
        while (card && card->objectName() != QStringLiteral("monthHeader"))
            card = card->parentItem();
        ASSERT_TRUE(card);
        // Of the three sizes, 800 and 600 are compared here and 1280 is not.
        if (size.width() < 1100) {
            EXPECT_NEAR(sceneRect(card).center().x(), b.center().x(), 1) << size.width();
        }
        QQuickItem* title = scene.shownAll("emptyTitle").value(0);
        ASSERT_TRUE(title);
        // The title must leave 64 in total at the sides: in an area 600 wide it may take at most
        // 536.
        EXPECT_LE(title->width(), empty->width() - 64) << size.width();
        EXPECT_NEAR(sceneRect(title).center().x(), b.center().x(), 1) << size.width();
    }
}

// Browsing from a month with entries to one without (and back) leaves the month arrows
// under the pointer, in both layouts.
TEST(FeedLayout, TheMonthArrowsStayInPlaceWhenTheMonthIsEmpty)
{
    test::AccessibleTree::activate();
    for (QSize size : {QSize(1280, 860), QSize(800, 760)}) {
        test::FeedScene scene(size.width(), size.height());
        await(scene.db().upsertExpense(expense(1)));
        ASSERT_TRUE(waitUntil([&] { return scene.shown("expenseTile") != nullptr; }));
        // Gives an empty list when either arrow is missing, so the later comparison fails instead
        // of measuring a null item.
        const auto arrows = [&] {
            QQuickItem* previous = scene.shown("previousMonth");
            QQuickItem* next = scene.shown("nextMonth");
            return previous && next ? QList<QRectF>{sceneRect(previous), sceneRect(next)}
                                    : QList<QRectF>();
        };
        ASSERT_TRUE(scene.waitStill(scene.shown("expenseTile"))); // the cards' entry
        const QList<QRectF> withEntries = arrows();
        ASSERT_EQ(withEntries.size(), 2) << size.width();
        // The order matters: the first press leads to the month without entries, the second
        // returns to the one holding the row.
        for (const char* press : {"Previous month", "Next month"}) {
            ASSERT_TRUE(scene.press(QString::fromLatin1(press), QAccessible::Button));
            const bool empty = QLatin1String(press) == QLatin1String("Previous month");
            ASSERT_TRUE(scene.waitShown("emptyBlock", empty)) << size.width() << " " << press;
            // What comes in has finished its entry.
            ASSERT_TRUE(scene.waitStill(scene.shown(empty ? "emptyBlock" : "expenseTile")));
            EXPECT_EQ(arrows(), withEntries) << size.width() << " " << press;
        }
    }
}

TEST(FeedLayout, NarrowListScrollsItsLastCardClearOfTheAddButton)
{
    test::FeedScene scene(600, 900);
    for (int n = 0; n < 14; ++n)
        await(scene.db().upsertExpense(expense(n)));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = scene.shownAll("feedList").value(0);
        return list && scene.findAll(QStringLiteral("expenseTile")).size() == 14;
    }));
    // Each card has to finish its entry first, or the flick would start while rows still move.
    for (QQuickItem* tile : scene.shownAll("expenseTile"))
        ASSERT_TRUE(scene.waitStill(tile));
    QQuickItem* button = scene.shownAll("addButton").value(0);
    ASSERT_TRUE(button);

    // Flick to the end, as far as the list goes.
    QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, -20000));
    // The list reports moving until the flick has run out, so positions are read only after that.
    ASSERT_TRUE(waitUntil([&] { return !list->property("moving").toBool(); }));
    QQuickItem* last = nullptr;
    // The lowest card is chosen by its scene position, so the test does not depend on the order in
    // which the tiles are found.
    for (QQuickItem* tile : scene.shownAll("expenseTile"))
        if (!last || sceneRect(tile).bottom() > sceneRect(last).bottom())
            last = tile;
    ASSERT_TRUE(last);
    EXPECT_LE(sceneRect(last).bottom(), sceneRect(button).top())
        << "the last row ends above the add button";
    EXPECT_GE(list->property("bottomMargin").toReal(), button->height());
}

} // namespace
} // namespace dravik
