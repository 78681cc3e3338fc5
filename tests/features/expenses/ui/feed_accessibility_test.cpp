/*
 * Opens the feed in a real window and reads it as a screen reader would, through names, roles and
 * states in the accessibility tree. The fixture fixes the clock, fills a fresh store and waits
 * until the feed is complete and still; the tests then compare the tree with expected names,
 * switch the language, or press elements by name. Since the view changes after a press or a
 * switch, the tests ask for the tree again before they judge the result.
 */
#include "feed_scene.h"

#include "core/providers/budget_controller.h"
#include "core/utils/fake_clock.h"
#include "support/accessible_tree.h"
#include "support/async.h"
#include "support/language.h"

#include <QtTest/QTest>

#include <optional>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::AccessibleTree;
using test::await;
using test::waitUntil;

const QString kFoodTag = QStringLiteral("7a000001-0000-4000-8000-000000000001"); // "Еда"
// Title, amount, tag (seeded in Russian), note.
const QString kBreadRow = QString::fromUtf8("Bread, 120 ₽, Еда, fresh");

ExpensesCompanion expense(const QString& id, const QString& title, const QString& day,
    std::int64_t amount, std::optional<QString> tag = {}, const QString& note = {})
{
    // The day is passed after the amount here, the other way round from this helper's own
    // parameters.
    return test::roubleExpense(id, title, amount, day, std::move(tag), note);
}

// The feed read through the accessibility interface, mid-March: two rows today, one
// expense still to come, a plan without a date and a rouble limit.
class FeedAccessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        AccessibleTree::activate();
        clock_->setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    }
    // Closes the scene while the fixture's clock is still there.
    void TearDown() override { scene_.reset(); }

    void open(int width, const QString& language)
    {
        // The old scene must be gone before the next is built; plain assignment would construct
        // the new one first and have two alive for a moment.
        scene_.reset(); // one session at a time
        scene_ = std::make_unique<test::FeedScene>(width, 860, clock_);
        test::chooseLanguage(scene_->session(), language);
        AppDatabase& db = scene_->db();
        await(db.upsertExpense(
            expense("bread", "Bread", "2026-03-15", 12000, kFoodTag, QStringLiteral("fresh"))));
        // Bread and Milk share a day, and rows of a day are ordered by change time; the step keeps
        // the two times apart.
        clock_->advance(std::chrono::milliseconds(10));
        await(db.upsertExpense(expense("milk", "Milk", "2026-03-15", 5000)));
        await(db.upsertExpense(expense("taxi", "Taxi", "2026-03-20", 9000)));
        // With no planned day, this item counts in the line for the wishlist without a date and
        // not among the dated upcoming rows.
        WishlistItemsCompanion plan;
        plan.id = QStringLiteral("bike");
        plan.title = QStringLiteral("Bike");
        plan.note = QString();
        plan.amountMinor = 5000000;
        plan.currency = QStringLiteral("RUB");
        plan.priority = 2;
        plan.tagId = std::optional<QString>();
        plan.plannedOn = std::optional<QString>();
        plan.purchased = false;
        await(db.upsertWishlistItem(plan));
        // The limit is 1000000 minor units, 10 000 roubles, well above the 170 spent. It is
        // written straight to the store, past the budget controller, which is why the provider is
        // invalidated next.
        await(db.setValue(QStringLiteral("budget.RUB"), QStringLiteral("1000000")));
        scene_->container().invalidate(budgetProvider);
        // ASSERT_TRUE returns from the enclosing function, so open() has to return void.
        ASSERT_TRUE(waitUntil([&] { return !tree().named(kBreadRow).isEmpty(); }))
            << tree().dump().toStdString();
        // The budget line comes once the budget read anew has arrived.
        ASSERT_TRUE(
            waitUntil([&] { return scene_->find(QStringLiteral("budgetText")) != nullptr; }));
        ASSERT_TRUE(scene_->waitAllStill()); // entry animations end
    }

    // Called anew inside the waiting lambdas, so that each poll looks at the scene as it is then.
    AccessibleTree tree() const { return scene_->tree(); }

    // Declared before the scene so that it is destroyed after it. The same clock serves each scene
    // a test opens, and the few milliseconds open() adds never leave 15 March.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::unique_ptr<test::FeedScene> scene_;
};

TEST_F(FeedAccessibility, RowsAndTotalsReadTheirContentOnceInEitherLayoutAndLanguage)
{
    struct Case {
        int width;
        const char* language;
        QStringList texts; // StaticText names
        QStringList groups;
        QStringList buttons;
    };
    // The totals follow from open(): 12000 + 5000 minor units make the 170 ₽ spent, Taxi on 20
    // March gives the 90 ₽ to come, and the Bike's 5000000 make 50 000 ₽. The tag keeps its
    // Russian name in the English case, being stored data and not interface text.
    const Case cases[] = {
        {1280, "en",
            {"Spent in March: 170 ₽", "Total: 170 ₽", "Upcoming: 90 ₽",
                "Wishlist without a date: ~50\u00A0000 ₽"},
            {"Today"},
            {"Expense", "Previous month", "Next month", "Bread, 120 ₽, Еда, fresh",
                "Milk, 50 ₽", "20 Mar, Scheduled expense, Taxi, 90 ₽"}},
        {800, "ru",
            {"Потрачено за март: 170 ₽", "Итого: 170 ₽",
                "Предстоит: 90 ₽", "Виш-лист без даты: ~50\u00A0000 ₽"},
            {"Сегодня"},
            {"Трата", "Предыдущий месяц", "Следующий месяц", "Bread, 120 ₽, Еда, fresh",
                "Milk, 50 ₽",
                "20 мар., Запланированная трата, Taxi, 90 ₽"}},
    };
    for (const Case& c : cases) {
        open(c.width, c.language);
        const AccessibleTree t = tree();
        const std::string dump = t.dump().toStdString();
        // Comparing the joined list with an empty string makes a failure print the faults
        // themselves, not just their number.
        EXPECT_EQ(t.faults().join("\n").toStdString(), "") << dump;
        // Exactly one of each: the hidden layout's copies are not in the tree.
        for (const QString& name : c.texts)
            EXPECT_EQ(t.named(name, QAccessible::StaticText).size(), 1)
                << name.toStdString() << dump;
        for (const QString& name : c.groups)
            EXPECT_EQ(t.named(name, QAccessible::Grouping).size(), 1) << name.toStdString() << dump;
        for (const QString& name : c.buttons)
            EXPECT_EQ(t.named(name, QAccessible::Button).size(), 1) << name.toStdString() << dump;
        // The budget line reads as it shows.
        QObject* budget = scene_->find(QStringLiteral("budgetText"));
        ASSERT_TRUE(budget);
        // The expected name is taken from the item itself, so this check holds in both languages
        // without spelling the line out.
        EXPECT_EQ(t.named(budget->property("text").toString(), QAccessible::StaticText).size(), 1)
            << dump;
    }
}

TEST_F(FeedAccessibility, ALanguageSwitchRelabelsTheOpenFeedAtOnce)
{
    // Bound texts (the header button, the arrows) and texts the view models make (the
    // month, the day, the upcoming row) alike.
    const QStringList english = {"Expense", "Previous month", "Spent in March: 170 ₽", "Today",
        "Upcoming: 90 ₽", "20 Mar, Scheduled expense, Taxi, 90 ₽"};
    const QStringList russian = {"Трата", "Предыдущий месяц",
        "Потрачено за март: 170 ₽", "Сегодня", "Предстоит: 90 ₽",
        "20 мар., Запланированная трата, Taxi, 90 ₽"};
    struct Case {
        const char* language;
        // A reference, not a copy: the two lists must outlive the cases, as they do by being
        // declared above them.
        const QStringList& shown;
        const QStringList& gone;
    };
    // The feed opens in English, so the first case leaves that language and the second proves the
    // way back.
    const Case cases[] = {{"ru", russian, english}, {"en", english, russian}};
    open(1280, "en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::chooseLanguage(scene_->session(), QString::fromLatin1(c.language));
        // The last entry of either list is the upcoming row, and its new name is the sign that the
        // switch has arrived. The other texts get no further wait: the tree read next must already
        // hold them all, and none of the old ones.
        ASSERT_TRUE(waitUntil([&] { return !tree().named(c.shown.last()).isEmpty(); }))
            << tree().dump().toStdString();
        const AccessibleTree t = tree();
        for (const QString& name : c.shown)
            EXPECT_FALSE(t.named(name).isEmpty()) << name.toStdString() << t.dump().toStdString();
        for (const QString& name : c.gone)
            EXPECT_TRUE(t.named(name).isEmpty()) << name.toStdString();
    }
}

TEST_F(FeedAccessibility, PressingARowEditsItAndTheSheetIsReadable)
{
    open(800, "en");
    ASSERT_TRUE(AccessibleTree::press(tree().one(kBreadRow, QAccessible::Button)));
    // The title tells an edit from a new expense, so this also proves that the press opened the
    // stored row.
    ASSERT_TRUE(waitUntil([&] { return !tree().named("Edit expense").isEmpty(); }));
    ASSERT_TRUE(scene_->waitAllStill());

    AccessibleTree sheet = tree();
    EXPECT_EQ(sheet.faults().join("\n").toStdString(), "") << sheet.dump().toStdString();
    // The row's tag reads as chosen, the other currency as not.
    QAccessibleInterface* food = sheet.one(QString::fromUtf8("Еда"), QAccessible::RadioButton);
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->state().checked);
    QAccessibleInterface* usd = sheet.one("US dollars", QAccessible::RadioButton);
    ASSERT_TRUE(usd);
    EXPECT_FALSE(usd->state().checked);
    EXPECT_TRUE(sheet.one("Roubles", QAccessible::RadioButton)->state().checked);
    for (const char* name : {"Amount", "Spending goal", "Note (optional)"})
        EXPECT_EQ(sheet.named(name, QAccessible::EditableText).size(), 1) << name;
    // Bread is dated 15 March, the day the fake clock shows, hence the word in place of a date.
    EXPECT_TRUE(sheet.one("Date: Today", QAccessible::Button));
    EXPECT_TRUE(sheet.one("Repeat: Once", QAccessible::Button));
    // A one-off has no rule section to read.
    EXPECT_TRUE(sheet.named("Last payment: \u2014").isEmpty());

    // The currency is changed and not saved: Delete has to work on a sheet with a pending change.
    ASSERT_TRUE(AccessibleTree::press(usd));
    EXPECT_TRUE(tree().one("US dollars", QAccessible::RadioButton)->state().checked);
    ASSERT_TRUE(AccessibleTree::press(sheet.one("Delete", QAccessible::Button)));
    // The row is soft-deleted, so the lookup still returns it and index 0 stays valid.
    ASSERT_TRUE(
        waitUntil([&] { return await(scene_->db().expensesByIdsOnce({"bread"}))[0].deleted; }));
}

TEST_F(FeedAccessibility, ARuleIsMadeAndItsEndClearedThroughNamesAlone)
{
    open(800, "en");
    // Finds an element by its name, waiting until it appears, presses it and lets the scene come
    // to rest, so that calls can follow one another directly.
    auto press = [&](const QString& name) {
        // Kept outside the polling lambda: each poll replaces the tree, and the last one remains
        // for the press and for the failure message.
        std::optional<AccessibleTree> t;
        QAccessibleInterface* target = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (target = t.emplace(tree()).one(name)) != nullptr; }))
            << name.toStdString() << t->dump().toStdString();
        ASSERT_TRUE(AccessibleTree::press(target)) << name.toStdString();
        // What the press opens or closes has finished doing so.
        ASSERT_TRUE(scene_->waitAllStill());
    };
    press("Expense");
    // The button's name carries its present value, so a step that finds it by name also checks
    // that value.
    press("Repeat: Once");
    AccessibleTree menu = tree();
    EXPECT_EQ(menu.faults().join("\n").toStdString(), "") << menu.dump().toStdString();
    QAccessibleInterface* once = menu.one("Once", QAccessible::MenuItem);
    ASSERT_TRUE(once);
    EXPECT_TRUE(once->state().selected);
    // Choosing a rule changes the sheet: the heading speaks of a payment, the date becomes the
    // first payment, and a last payment can be set.
    press("Monthly");
    EXPECT_TRUE(tree().one("New payment", QAccessible::Heading));
    EXPECT_TRUE(tree().one("First payment: Today", QAccessible::Button));
    // The dash stands for no end date; the same name must come back once the date is cleared.
    press("Last payment: \u2014");
    AccessibleTree picker = tree();
    EXPECT_EQ(picker.faults().join("\n").toStdString(), "") << picker.dump().toStdString();
    EXPECT_TRUE(picker.one("March 2026", QAccessible::Heading));
    // Days before the first payment cannot be chosen and are not read.
    EXPECT_TRUE(picker.named("14 March 2026").isEmpty());
    // With no end chosen yet, the picker starts on the day of the first payment, today by the fake
    // clock.
    EXPECT_TRUE(picker.one("15 March 2026", QAccessible::Button)->state().selected);
    press("20 March 2026");
    // This button is there while an end date is set, so finding it shows that 20 March was taken;
    // after the press it must be gone.
    press("Clear the last payment");
    EXPECT_TRUE(tree().one("Last payment: \u2014", QAccessible::Button));
    EXPECT_TRUE(tree().named("Clear the last payment").isEmpty());
}

} // namespace
} // namespace dravik
