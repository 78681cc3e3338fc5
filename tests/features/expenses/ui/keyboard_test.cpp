#include "feed_scene.h"

#include "core/utils/dates.h"
#include "support/async.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// The feed and its quick-add sheet used by keyboard alone: Tab stops, the focus ring, Enter
// and Delete on rows, the currency switch, suggestion chips.
class KeyboardUse : public ::testing::Test {
protected:
    static QQuickItem* focused(const test::FeedScene& scene)
    {
        return scene.window()->activeFocusItem();
    }
    // The focused item, or the nearest of its containers, named `name`.
    static QQuickItem* focusedIn(const test::FeedScene& scene, const QString& name)
    {
        for (QQuickItem* i = focused(scene); i; i = i->parentItem())
            if (i->objectName() == name)
                return i;
        return nullptr;
    }
    // Presses Tab until the focus is inside an item named `name` (at most 40 times).
    static QQuickItem* tabTo(const test::FeedScene& scene, const QString& name)
    {
        for (int i = 0; i < 40; ++i) {
            if (QQuickItem* item = focusedIn(scene, name))
                return item;
            QTest::keyClick(scene.window(), Qt::Key_Tab);
        }
        return nullptr;
    }
    // The focus ring drawn for `control`: the ring among its children.
    static QQuickItem* ringOf(QQuickItem* control)
    {
        for (QQuickItem* child : control->childItems())
            if (child->objectName() == QLatin1String("focusRing"))
                return child;
        return nullptr;
    }
    static bool ringShown(QQuickItem* control)
    {
        QQuickItem* ring = control ? ringOf(control) : nullptr;
        return ring && ring->isVisible();
    }
    // The open quick-add form's model, once its amount field has the focus.
    static QObject* openForm(const test::FeedScene& scene)
    {
        QObject* model = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QObject* form = scene.find(QStringLiteral("quickAddSheet"));
            QObject* amount = scene.find(QStringLiteral("amountField"));
            model = form ? form->property("model").value<QObject*>() : nullptr;
            return model && amount && amount->property("activeFocus").toBool();
        }));
        EXPECT_TRUE(scene.waitOpened(QStringLiteral("appSheet"))); // the sheet's entry
        return model;
    }
    static bool sheetClosed(const test::FeedScene& scene)
    {
        return waitUntil([&] { return scene.find(QStringLiteral("appSheet")) == nullptr; });
    }
    static QString today() { return Dates::today(SystemClock()); }
};

TEST_F(KeyboardUse, TheCurrencySwitchIsATabStopAndTheRingFollowsTheKeyboardOnly)
{
    test::FeedScene scene;
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QObject* model = openForm(scene);
    ASSERT_TRUE(model);
    scene.type(QStringLiteral("12"));

    // Tab from the amount lands on the switch, ringed; Space and the arrows change it.
    QTest::keyClick(scene.window(), Qt::Key_Tab);
    QQuickItem* toggle = focusedIn(scene, QStringLiteral("currencyToggle"));
    ASSERT_TRUE(toggle) << "focus on " << focused(scene)->objectName().toStdString();
    EXPECT_TRUE(ringShown(toggle));
    QTest::keyClick(scene.window(), Qt::Key_Space);
    EXPECT_EQ(model->property("currency").toString(), "USD");
    QTest::keyClick(scene.window(), Qt::Key_Left);
    EXPECT_EQ(model->property("currency").toString(), "RUB");
    QTest::keyClick(scene.window(), Qt::Key_Right);
    EXPECT_EQ(model->property("currency").toString(), "USD");

    // A click takes the focus without a ring; the next Tab brings the ring back.
    QQuickItem* chip = scene.shown("tagChip");
    ASSERT_TRUE(chip);
    scene.click(chip);
    ASSERT_TRUE(waitUntil([&] { return chip->hasActiveFocus(); }));
    EXPECT_FALSE(ringShown(chip));
    EXPECT_FALSE(ringShown(toggle));
    QTest::keyClick(scene.window(), Qt::Key_Tab);
    QQuickItem* next = focused(scene);
    ASSERT_NE(next, chip);
    EXPECT_TRUE(ringShown(next)) << next->objectName().toStdString();

    // Back to the title by Shift+Tab, then Enter saves a dollar expense.
    for (int i = 0; i < 30 && !focusedIn(scene, QStringLiteral("titleField")); ++i)
        QTest::keyClick(scene.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusedIn(scene, QStringLiteral("titleField")));
    scene.type(QStringLiteral("Taxi"));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    QList<Expense> stored;
    ASSERT_TRUE(waitUntil([&] {
        stored = await(scene.db().recentExpensesOnce());
        return stored.size() == 1;
    }));
    EXPECT_EQ(stored[0].currency, "USD");
    EXPECT_EQ(stored[0].amountMinor, 1200);
}

TEST_F(KeyboardUse, EnterEditsAFocusedRowDeleteDeletesItAndTheFocusComesBack)
{
    test::FeedScene scene;
    await(scene.db().upsertExpense(test::roubleExpense("e-1", "Bread", 9000, today())));
    await(scene.db().upsertExpense(test::roubleExpense("e-2", "Milk", 12000, today())));
    ASSERT_TRUE(waitUntil([&] { return scene.shownAll("expenseTile").size() == 2; }));

    QQuickItem* row = tabTo(scene, QStringLiteral("expenseTile"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(ringShown(row));
    const QString id = row->property("expense").toMap().value("id").toString();

    // Enter opens the row for editing; Escape closes it and gives the row its ring back.
    QTest::keyClick(scene.window(), Qt::Key_Return);
    QObject* model = openForm(scene);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->property("isEdit").toBool());
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(sheetClosed(scene));
    ASSERT_TRUE(waitUntil([&] { return row->hasActiveFocus(); }))
        << "focus on " << (focused(scene) ? focused(scene)->metaObject()->className() : "none")
        << " " << (focused(scene) ? focused(scene)->objectName().toStdString() : "");
    EXPECT_TRUE(ringShown(row));

    // Delete takes the swipe's path: a soft delete, with no sheet.
    QTest::keyClick(scene.window(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] {
        const QList<Expense> rows = await(scene.db().expensesByIdsOnce({id}));
        return rows.size() == 1 && rows[0].deleted && rows[0].pending;
    }));
    EXPECT_EQ(scene.find(QStringLiteral("appSheet")), nullptr);
    // The keyboard is still in the window: the shell's shortcut works at once.
    ASSERT_TRUE(waitUntil([&] { return scene.shownAll("expenseTile").size() == 1; }));
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(openForm(scene));
}

TEST_F(KeyboardUse, EnterPressesAFocusedButtonAndTheShortcutsWorkAfterASave)
{
    test::FeedScene scene;
    QQuickItem* button = tabTo(scene, QStringLiteral("addExpenseButton"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(ringShown(button));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(openForm(scene));
    scene.type(QStringLiteral("300"));
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(sheetClosed(scene));

    // After the save the keyboard is back in the shell: Ctrl+N opens the sheet again, and
    // Ctrl+2 shows the calendar.
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(openForm(scene));
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(sheetClosed(scene));
    QTest::keyClick(scene.window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(scene.waitShown(QStringLiteral("calendarScreen")));
}

// A chip reached by Tab on the way to Save fills only what is still empty.
TEST_F(KeyboardUse, ASuggestionChipNeverReplacesWhatWasTyped)
{
    test::FeedScene scene;
    const QList<Tag> tags = await(scene.db().pendingTags());
    ASSERT_GE(tags.size(), 2);
    await(scene.db().upsertExpense(
        test::roubleExpense("e-1", "Coffee", 35000, Dates::today(SystemClock()), tags.front().id)));
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QObject* model = openForm(scene);
    ASSERT_TRUE(model);
    ASSERT_TRUE(waitUntil([&] { return scene.shown("suggestionChip") != nullptr; }));

    // An amount and a tag chosen, no title: the chip brings its title only.
    scene.type(QStringLiteral("120"));
    model->setProperty("tagId", tags[1].id);
    ASSERT_TRUE(tabTo(scene, QStringLiteral("suggestionChip")));
    QTest::keyClick(scene.window(), Qt::Key_Space);
    EXPECT_EQ(model->property("amount").toString(), "120");
    EXPECT_EQ(model->property("currency").toString(), "RUB");
    EXPECT_EQ(model->property("tagId").toString(), tags[1].id);
    EXPECT_EQ(model->property("title").toString(), "Coffee");

    // A title of its own stays too.
    model->setProperty("title", QStringLiteral("Latte"));
    QTest::keyClick(scene.window(), Qt::Key_Space);
    EXPECT_EQ(model->property("title").toString(), "Latte");
    EXPECT_EQ(model->property("amount").toString(), "120");
}

TEST_F(KeyboardUse, SheetsAndThePickerAreNamedDialogsAndTagsReadAsRadioButtons)
{
    test::FeedScene scene;
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QObject* model = openForm(scene);
    ASSERT_TRUE(model);
    EXPECT_EQ(scene.tree().named(QStringLiteral("Add expense"), QAccessible::Dialog).size(), 1)
        << scene.tree().dump().toStdString();

    const QList<Tag> tags = await(scene.db().pendingTags());
    ASSERT_FALSE(tags.isEmpty());
    QAccessibleInterface* tag = scene.tree().one(tags.front().name, QAccessible::RadioButton);
    ASSERT_TRUE(tag) << scene.tree().dump().toStdString();
    EXPECT_FALSE(tag->state().checked);
    model->setProperty("tagId", tags.front().id);
    tag = scene.tree().one(tags.front().name, QAccessible::RadioButton);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(tag->state().checked);

    ASSERT_TRUE(scene.press(QStringLiteral("Repeat: Once"), QAccessible::Button));
    EXPECT_TRUE(waitUntil([&] {
        return scene.tree().named(QStringLiteral("Repeat"), QAccessible::PopupMenu).size() == 1;
    })) << scene.tree().dump().toStdString();
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return scene.shown("recurrenceMenu") == nullptr; }));

    ASSERT_TRUE(scene.press(QStringLiteral("Date: Today"), QAccessible::Button));
    EXPECT_TRUE(waitUntil([&] {
        return scene.tree().named(QStringLiteral("Choose a day"), QAccessible::Dialog).size() == 1;
    })) << scene.tree().dump().toStdString();
}

} // namespace
} // namespace dravik
