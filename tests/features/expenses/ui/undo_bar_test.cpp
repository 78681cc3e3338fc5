// The message bar after a swipe-delete, its "Undo" button as a screen reader reaches it, and
// Ctrl+Z / Ctrl+Shift+Z in the shell, in both languages.

#include "feed_scene.h"

#include "core/providers/undo_history.h"
#include "core/utils/dates.h"
#include "support/accessible_tree.h"
#include "support/async.h"
#include "support/language.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Both conditions matter: a tile whose `expense` map has the title but is hidden or has no width
// yet is passed over and the search goes on. Null therefore means "nothing on show", which lets
// the tests wait for a row to leave as well as to arrive.
QQuickItem* tileTitled(const test::FeedScene& scene, const QString& title)
{
    for (QObject* t : scene.findAll(QStringLiteral("expenseTile")))
        if (t->property("expense").toMap().value(QStringLiteral("title")).toString() == title) {
            auto* item = qobject_cast<QQuickItem*>(t);
            if (item && item->isVisible() && item->width() > 0)
                return item;
        }
    return nullptr;
}

// Plays a real drag from the middle of the row to the left, over 70% of its width. A tile 400 wide
// gives dx = -280, reached in ten moves of 28 with a 10 ms delay before each, so the row sees a
// gesture in progress and not a single jump.
void swipeAway(const test::FeedScene& scene, QQuickItem* tile)
{
    const double dx = -tile->width() * 0.7;
    const QPoint p = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    QTest::mousePress(scene.window(), Qt::LeftButton, {}, p);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(scene.window(), p + QPoint(int(dx * i / 10), 0), 10);
    // Released at the point of the last move, so the release itself adds no further travel.
    QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, p + QPoint(int(dx), 0), 10);
}

// Asks the database and not the screen. A delete only sets a flag, so the row is still returned by
// its id afterwards, and the same check serves for delete, undo and redo.
bool deleted(test::FeedScene& scene, const QString& id)
{
    return await(scene.db().expensesByIdsOnce({id})).value(0).deleted;
}

TEST(UndoBar, ASwipedRowComesBackByTheBarsUndoAndByCtrlZ)
{
    struct Case {
        const char* language;
        QString said;
        QString undo;
    };
    const Case cases[] = {
        {"en", QStringLiteral("Expense deleted"), QStringLiteral("Undo")},
        {"ru", QStringLiteral("Трата удалена"), QStringLiteral("Отменить")},
    };
    // Comes before the first scene is built; the search for the alert and the press of its button
    // below both go through the accessibility tree.
    test::AccessibleTree::activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Built inside the loop, so each language runs on a scene of its own, with the language
        // chosen before the expense is written.
        test::FeedScene scene;
        test::chooseLanguage(scene.session(), QString::fromLatin1(c.language));
        await(scene.db().upsertExpense(test::roubleExpense(
            QStringLiteral("e-1"), QStringLiteral("Taxi"), 90000, Dates::today(scene.clock()))));
        QQuickItem* tile = nullptr;
        // The predicate also stores the tile it found, which the swipe needs later.
        ASSERT_TRUE(waitUntil([&] { return (tile = tileTitled(scene, "Taxi")) != nullptr; }));
        // The card's entry (a fade and a slide) must be over before a drag reaches the row.
        QObject* card = scene.find(QStringLiteral("dayCard"));
        ASSERT_TRUE(card);
        ASSERT_TRUE(waitUntil([&] {
            return card->property("opacity").toDouble() == 1.0
                && card->property("slide").toDouble() == 0.0;
        }));
        // And the row laid out where the drag finds it: motion being off, the entry may be
        // over before the first frame.
        ASSERT_TRUE(scene.waitStill(tile));

        swipeAway(scene, tile);
        // The write is asynchronous, so the stored flag is awaited first and the bar after it.
        ASSERT_TRUE(waitUntil([&] { return deleted(scene, "e-1"); }));
        ASSERT_TRUE(scene.waitShown(QStringLiteral("undoBar")));
        EXPECT_EQ(scene.shown(QStringLiteral("messageText"))->property("text").toString(), c.said);
        // A screen reader hears it, and can press its button.
        ASSERT_TRUE(waitUntil([&] { return scene.tree().one(c.said, QAccessible::AlertMessage); }))
            << scene.tree().dump().toStdString();
        ASSERT_TRUE(scene.press(c.undo, QAccessible::Button));
        // Undo has three effects, each awaited on its own: the flag cleared, the tile back, the
        // bar gone.
        ASSERT_TRUE(waitUntil([&] { return !deleted(scene, "e-1"); }));
        EXPECT_TRUE(waitUntil([&] { return tileTitled(scene, "Taxi") != nullptr; }));
        EXPECT_TRUE(scene.waitShown(QStringLiteral("undoBar"), false));

        // Redo deletes it again; Ctrl+Z then brings it back once more.
        QTest::keyClick(scene.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(waitUntil([&] { return deleted(scene, "e-1"); }));
        EXPECT_TRUE(waitUntil([&] { return tileTitled(scene, "Taxi") == nullptr; }));
        QTest::keyClick(scene.window(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return !deleted(scene, "e-1"); }));
        const Expense back = await(scene.db().expensesByIdsOnce({"e-1"})).value(0);
        // The undo counts as a local change still to be sent, so the row ends up pending. The
        // refused undo in the next test leaves this flag false.
        EXPECT_TRUE(back.pending);
        EXPECT_EQ(back.title, QStringLiteral("Taxi"));
    }
}

TEST(UndoBar, CtrlZOnARowANewerVersionReachedSaysSoAndLeavesIt)
{
    test::FeedScene scene;
    await(scene.db().upsertExpense(test::roubleExpense(
        QStringLiteral("e-1"), QStringLiteral("Taxi"), 90000, Dates::today(scene.clock()))));
    ASSERT_TRUE(waitUntil([&] { return tileTitled(scene, "Taxi") != nullptr; }));
    // Deleting through the history, not straight in the database, is what gives Ctrl+Z something
    // to undo.
    await(scene.container().read(undoHistoryProvider)->deleteExpense(QStringLiteral("e-1")));
    // The button has to be seen first, or its absence at the end would prove nothing.
    ASSERT_TRUE(scene.waitShown(QStringLiteral("messageAction")));
    // A newer deletion comes by sync meanwhile.
    await(scene.db().transaction(
        [](SqlConnection& c) {
            // Pushes the stamp 500 ms past the one the delete left and clears `pending`, while
            // `deleted` stays set: the row is still deleted, but no longer in the version the undo
            // knows.
            c.execute(
                R"(UPDATE "expenses" SET "updated_at_ms" = "updated_at_ms" + 500, "pending" = 0)");
        },
        Table::expenses));
    QTest::keyClick(scene.window(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* text = scene.shown(QStringLiteral("messageText"));
        return text && text->property("text").toString() == "Changed elsewhere since — not undone";
    }));
    EXPECT_FALSE(scene.shown(QStringLiteral("messageAction"))) << "nothing to undo there";
    EXPECT_TRUE(deleted(scene, "e-1"));
    // Still false, so the refused undo did not write the row as a local change.
    EXPECT_FALSE(await(scene.db().expensesByIdsOnce({"e-1"})).value(0).pending);
}

TEST(UndoBar, CtrlZInATextFieldUndoesTheTypingNotTheLastChange)
{
    test::FeedScene scene;
    await(scene.db().upsertExpense(test::roubleExpense(
        QStringLiteral("e-1"), QStringLiteral("Taxi"), 90000, Dates::today(scene.clock()))));
    // Puts an entry in the history first; without it the closing checks could not tell whether the
    // shell took the key.
    await(scene.container().read(undoHistoryProvider)->deleteExpense(QStringLiteral("e-1")));
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QObject* amount = nullptr;
    // Typed keys go to the item with focus, so finding the field is not enough: it must hold the
    // focus before "12" is sent.
    ASSERT_TRUE(waitUntil([&] {
        amount = scene.find(QStringLiteral("amountField"));
        return amount && amount->property("activeFocus").toBool();
    }));
    scene.type(QStringLiteral("12"));
    ASSERT_EQ(amount->property("text").toString(), "12");
    QTest::keyClick(scene.window(), Qt::Key_Z, Qt::ControlModifier);
    // Asks only that the text changed, since how many characters one undo step takes back is up to
    // the field.
    EXPECT_TRUE(waitUntil([&] { return amount->property("text").toString() != "12"; }));
    // The delete stays: the key went to the field.
    EXPECT_TRUE(scene.container().read(undoHistoryProvider)->canUndo());
    EXPECT_TRUE(deleted(scene, "e-1"));
}

} // namespace
} // namespace dravik
