/*
 * Drives the quick-add sheet as a user would, by keys, clicks, touches, pastes and drags, and
 * compares three places: what the controls show, what the form's model holds and what the store
 * receives after Save. Tests open the sheet through one helper, which returns the model once the
 * amount field has focus and the sheet rests. Some steps set the model directly to reach a state
 * quickly, then wait for the view to follow. Where nothing should happen, a test lets pending work
 * settle before it looks, since an immediate check would pass too early.
 */
#include "feed_scene.h"

#include "core/utils/dates.h"
#include "core/utils/money.h"
#include "core/widgets/tag_value.h"
#include "features/expenses/feed_values.h"
#include "support/async.h"
#include "support/settle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Scene coordinates rounded to whole pixels, the form in which the mouse and touch events below
// take their position.
QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Opens the quick-add sheet with Ctrl+N and waits for the amount field's focus; returns the
// form's model.
QObject* openSheet(test::FeedScene& scene)
{
    QTest::keyClick(scene.window(), Qt::Key_N, Qt::ControlModifier);
    QObject* model = nullptr;
    // Both objects are looked up again on each pass, since they appear only as the sheet is built.
    // Focus is part of the condition because callers type at once, and keys sent earlier would go
    // elsewhere. A failed expectation does not leave the function, so the result can be null and
    // callers assert it before use.
    EXPECT_TRUE(waitUntil([&] {
        QObject* amount = scene.find(QStringLiteral("amountField"));
        QObject* form = scene.find(QStringLiteral("quickAddSheet"));
        model = form ? form->property("model").value<QObject*>() : nullptr;
        return model && amount && amount->property("activeFocus").toBool();
    }));
    // The sheet's entry, and its layout drawn where it rests.
    EXPECT_TRUE(scene.waitOpened(QStringLiteral("appSheet")) && scene.waitAllStill());
    return model;
}

// Waits until `item` shows at full strength: its own fade and those around it are over.
bool waitOpaque(const QQuickItem* item)
{
    return waitUntil([&] {
        // An item's opacity property does not include that of its parents, so a chip at 1 inside a
        // row at 0.4 is still faint; the walk therefore checks the whole chain. A null item skips
        // the loop and makes the wait fail through the last return.
        for (const QQuickItem* i = item; i; i = i->parentItem())
            if (i->opacity() != 1)
                return false;
        return item != nullptr;
    });
}

// Waits until the rule's section has opened far enough to show the end's pill whole.
bool waitRuleSectionOpen(const test::FeedScene& scene)
{
    return waitUntil([&] {
        QQuickItem* section = scene.shown(QStringLiteral("ruleSection"));
        QQuickItem* pill = scene.shown(QStringLiteral("endPill"));
        if (!section || !pill)
            return false;
        const QRectF s = section->mapRectToScene(section->boundingRect());
        const QRectF p = pill->mapRectToScene(pill->boundingRect());
        // The section grows as it opens, so the pill can exist while partly cut off. With a pill
        // from 300 to 332, a section reaching 320 is not enough, while one reaching 340 is. The
        // height check rejects a pill that has not been laid out yet.
        return p.height() > 0 && s.contains(p);
    });
}

ExpensesCompanion expense(const QString& id, const QString& title, std::int64_t amountMinor)
{
    return test::roubleExpense(id, title, amountMinor, Dates::today(SystemClock()));
}

TEST(QuickAddSheet, AmountFieldKeepsFollowingTheFormAfterADroppedCharacter)
{
    test::FeedScene scene;
    await(scene.db().upsertExpense(expense("e-1", "Coffee", 35000)));
    QObject* model = openSheet(scene);
    ASSERT_TRUE(model);
    QObject* amount = scene.find(QStringLiteral("amountField"));

    // The letter is refused while the digits stay, and field and model must agree on 12.
    scene.type(QStringLiteral("12a"));
    EXPECT_EQ(amount->property("text").toString(), "12");
    EXPECT_EQ(model->property("amount").toString(), "12");

    // Emptied again, so that the suggestion fills it (it never replaces a typed amount).
    QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(scene.window(), Qt::Key_Backspace);
    EXPECT_EQ(model->property("amount").toString(), "");
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = scene.shown("suggestionChip")) != nullptr; }));
    ASSERT_TRUE(waitOpaque(chip)); // the suggestions' fade
    scene.click(chip);
    // The stored 35000 minor units come back as 350, with no fraction written.
    EXPECT_EQ(model->property("amount").toString(), "350");
    EXPECT_EQ(amount->property("text").toString(), "350") << "the field shows what is saved";

    // Typing after the suggestion still reaches the form.
    QMetaObject::invokeMethod(amount, "forceActiveFocus");
    // Position 3 is the end of 350, so the refused b changes nothing and the 5 is appended, giving
    // 3505.
    amount->setProperty("cursorPosition", 3);
    scene.type(QStringLiteral("b5"));
    EXPECT_EQ(amount->property("text").toString(), "3505");
    EXPECT_EQ(model->property("amount").toString(), "3505");

    scene.click(scene.shown("saveButton"));
    QList<Expense> stored;
    // Two rows are expected: the seeded coffee and the new expense. The check after it reads index
    // 0 as the new one, and 3505 roubles make 350500 minor units.
    ASSERT_TRUE(waitUntil([&] {
        stored = await(scene.db().recentExpensesOnce());
        return stored.size() == 2;
    }));
    EXPECT_EQ(stored[0].amountMinor, 350500);
}

// The title and note fields stop at the server's lengths: a longer paste is cut there and
// the sheet says so; what is saved is what the field shows.
TEST(QuickAddSheet, APasteLongerThanAFieldTakesIsCutWithAMessage)
{
    test::FeedScene scene;
    QObject* model = openSheet(scene);
    ASSERT_TRUE(model);
    scene.type(QStringLiteral("5"));
    for (const char* name : {"titleField", "noteField"}) {
        // The title takes 500 characters and the note 5000; the long paste below is 100 over the
        // limit in each case.
        const int limit = QString::fromLatin1(name) == QLatin1String("titleField") ? 500 : 5000;
        if (QString::fromLatin1(name) == QLatin1String("noteField")) {
            // The note field is not on show until its toggle is clicked, so it has to be unfolded
            // before it can take focus.
            scene.click(scene.shown("noteToggle"));
            ASSERT_TRUE(waitUntil([&] { return scene.shown("noteField") != nullptr; }));
        }
        QObject* field = scene.find(QString::fromLatin1(name));
        ASSERT_TRUE(field);
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        ASSERT_TRUE(waitUntil([&] { return field->property("activeFocus").toBool(); }));
        // A short paste says nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
        QTest::keySequence(scene.window(), QKeySequence::Paste);
        EXPECT_EQ(field->property("text").toString(), "ab") << name;
        EXPECT_FALSE(scene.shown("messageBar")) << name;

        // The short paste is still in the field, so the long one is added after it. In the title,
        // ab leaves room for 498 of the 600 characters, which is why the stored title is ab
        // followed by 498 x.
        QGuiApplication::clipboard()->setText(QString(limit + 100, QLatin1Char('x')));
        QTest::keySequence(scene.window(), QKeySequence::Paste);
        EXPECT_EQ(field->property("length").toInt(), limit) << name;
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem* text = scene.shown("messageText");
            return text && text->property("text").toString() == "Too long: the text was shortened";
        })) << name;
        // Typing at the limit just stops.
        scene.type(QStringLiteral("y"));
        EXPECT_EQ(field->property("length").toInt(), limit) << name;
        // The bar must be gone before the next field's turn, because that pass starts by checking
        // that a short paste shows no message.
        QMetaObject::invokeMethod(scene.shown("messageBar"), "hide");
        ASSERT_TRUE(scene.waitShown("messageBar", false));
    }
    scene.click(scene.shown("saveButton"));
    QList<Expense> stored;
    ASSERT_TRUE(waitUntil([&] {
        stored = await(scene.db().recentExpensesOnce());
        return stored.size() == 1;
    }));
    EXPECT_EQ(stored[0].title, "ab" + QString(498, QLatin1Char('x')));
    EXPECT_EQ(stored[0].note.size(), 5000);
}

// An expense saved to another month leaves the feed: a message says where it went, and its
// "Show" brings that month on show.
TEST(QuickAddSheet, AnExpenseSavedToAnotherMonthSaysWhereAndShowsIt)
{
    test::AccessibleTree::activate();
    test::FeedScene scene;
    QObject* model = openSheet(scene);
    ASSERT_TRUE(model);
    const QDate today = QDate::fromString(Dates::today(SystemClock()), Qt::ISODate);
    // Starting from the first of the month keeps the month arithmetic clear of short months. From
    // 31 May it goes to 1 May, then 1 March, and eleven more days give 12 March, so the day is
    // always the 12th that the message names.
    const QDate day = QDate(today.year(), today.month(), 1).addMonths(-2).addDays(11);
    model->setProperty("date", Dates::key(day));
    scene.type(QStringLiteral("250"));
    scene.click(scene.shown("saveButton"));

    // The year is added only when it differs from today's: in May the text ends with March alone,
    // while in January it ends with November and the previous year.
    const QString expected = QStringLiteral("Saved to 12 ")
        + QLocale(QLocale::English).standaloneMonthName(day.month())
        + (day.year() == today.year() ? QString() : QStringLiteral(" %1").arg(day.year()));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* text = scene.shown("messageText");
        return text && text->property("text").toString() == expected;
    })) << expected.toStdString();
    ASSERT_TRUE(scene.press(QStringLiteral("Show"), QAccessible::Button));
    const QString month = QStringLiteral("Spent in ")
        + QLocale(QLocale::English).standaloneMonthName(day.month())
        + (day.year() == today.year() ? QString() : QStringLiteral(" %1").arg(day.year()));
    // The header's text proves that the feed moved to that month; the row is waited for separately
    // because its data can arrive later.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* title = scene.shown("monthTitle");
        return title && title->property("text").toString() == month;
    }));
    // There it is.
    EXPECT_TRUE(waitUntil([&] { return scene.shown("expenseTile") != nullptr; }));
    EXPECT_TRUE(scene.waitShown("savedNotice", false));
}

// The gaps the sheet means: 12 under the title field (10 to the note when it shows), 16
// above Save, whether the note and the rule's part are folded or not.
TEST(QuickAddSheet, FoldedPartsLeaveNoGapOfTheirOwn)
{
    test::FeedScene scene(1280, 860);
    QObject* model = openSheet(scene);
    ASSERT_TRUE(model);
    // A missing item yields -1000, which puts a gap measured against a visible item far outside
    // the tolerance, so the check fails without touching a null pointer.
    const auto top = [&](const char* name) {
        QQuickItem* item = scene.shown(QString::fromLatin1(name));
        return item ? item->mapToScene({0, 0}).y() : -1000.0;
    };
    const auto bottom = [&](const char* name) {
        QQuickItem* item = scene.shown(QString::fromLatin1(name));
        return item ? item->mapToScene({0, item->height()}).y() : -1000.0;
    };
    // No suggestions in an empty store: the tags come next.
    EXPECT_NEAR(top("tagRow") - bottom("titleField"), 12, 0.5);
    // With no recurrence set, the date pill is the last part above Save, so a folded rule section
    // that still took up spacing would show here as more than 16.
    EXPECT_NEAR(top("saveButton") - bottom("datePill"), 16, 0.5);

    model->setProperty("showNote", true);
    model->setProperty("recurrence", "monthly");
    // All three gaps must hold in the same pass, because the note and the rule section unfold over
    // time and push down what lies below them. The title's gap changes from 12 to 10 once the note
    // follows it, and the 12 moves to below the note.
    EXPECT_TRUE(waitUntil([&] {
        return std::abs(top("noteField") - bottom("titleField") - 10) < 0.5
            && std::abs(top("tagRow") - bottom("noteField") - 12) < 0.5
            && std::abs(top("saveButton") - bottom("ruleSection") - 16) < 0.5;
    })) << top("noteField") - bottom("titleField")
        << " " << top("tagRow") - bottom("noteField") << " "
        << top("saveButton") - bottom("ruleSection");
}

TEST(QuickAddSheet, ChipsShowTheTagsAndTheSuggestionsTheyStandFor)
{
    test::FeedScene scene;
    const QList<Tag> tags = await(scene.db().pendingTags());
    ASSERT_FALSE(tags.isEmpty());
    await(scene.db().upsertExpense(test::roubleExpense(QStringLiteral("e-1"),
        QStringLiteral("Coffee"), 35000, Dates::today(SystemClock()), tags.front().id)));
    QObject* model = openSheet(scene);
    ASSERT_TRUE(model);

    // One chip per tag, each drawing its own tag.
    QList<QQuickItem*> chips;
    // The list is rebuilt on each pass and takes visible chips only, so chips counted in an
    // earlier pass cannot add up to a false match.
    ASSERT_TRUE(waitUntil([&] {
        chips.clear();
        for (QObject* o : scene.findAll(QStringLiteral("tagChip")))
            if (auto* item = qobject_cast<QQuickItem*>(o); item && item->isVisible())
                chips.append(item);
        return chips.size() == tags.size();
    }));
    // Tags are matched by id, so the order in which the chips are found does not matter.
    QHash<QString, Tag> byId;
    for (const Tag& t : tags)
        byId.insert(t.id, t);
    for (QQuickItem* chip : chips) {
        const auto drawn = chip->property("tag").value<TagValue>();
        ASSERT_TRUE(byId.contains(drawn.id));
        EXPECT_EQ(drawn.name, byId[drawn.id].name);
        EXPECT_EQ(drawn.color, byId[drawn.id].color);
        EXPECT_EQ(drawn.icon, byId[drawn.id].icon);
    }
    // Clicked (as its press action does): the tag is chosen, then a second click drops it.
    QQuickItem* second = chips[1];
    const QString secondId = second->property("tag").value<TagValue>().id;
    QMetaObject::invokeMethod(second, "clicked");
    EXPECT_EQ(model->property("tagId").toString(), secondId);
    EXPECT_TRUE(second->property("checked").toBool());
    // Dropping the tag also prepares the next step: a suggestion fills only what is empty, so a
    // tag left chosen here would keep the suggestion's own from being taken.
    QMetaObject::invokeMethod(second, "clicked");
    EXPECT_EQ(model->property("tagId").toString(), "");

    // The suggestion carries its tag's colour; taking it takes its tag too.
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = scene.shown("suggestionChip")) != nullptr; }));
    const auto suggestion = chip->property("suggestion").value<QuickAddSuggestion>();
    EXPECT_EQ(suggestion.title, "Coffee");
    // The expected text comes from the same formatter, so the check does not depend on how the
    // currency is written.
    EXPECT_EQ(suggestion.amountText, Money::format(35000, Currency::rub));
    EXPECT_EQ(suggestion.color, tags.front().color);
    ASSERT_TRUE(waitOpaque(chip)); // the suggestions' fade
    scene.click(chip);
    EXPECT_EQ(model->property("title").toString(), "Coffee");
    EXPECT_EQ(model->property("tagId").toString(), tags.front().id);
}

TEST(QuickAddSheet, EndPillCrossClearsTheEndWithoutOpeningThePicker)
{
    // With a mouse Qt 6.4 happened not to pass the press on; a touch did.
    static QPointingDevice* const touchScreen = QTest::createTouchDevice();
    // Each kind of input gets a fresh scene, so the end cleared by the mouse is set again for the
    // touch, and a picker left open by one pass cannot affect the other.
    for (bool touch : {false, true}) {
        test::FeedScene scene;
        QObject* model = openSheet(scene);
        ASSERT_TRUE(model);
        model->setProperty("recurrence", "monthly");
        // An end date has to be set first; the cross is then there to clear it.
        model->setProperty("until", "2045-01-01");
        ASSERT_TRUE(waitRuleSectionOpen(scene));
        QObject* picker = scene.find(QStringLiteral("datePicker"));
        ASSERT_TRUE(picker);

        QQuickItem* cross = scene.shown("pillClear");
        ASSERT_TRUE(cross);
        if (touch) {
            // Press and release are separate statements because a touch sequence is sent when its
            // temporary object is destroyed, so the window receives two events in order.
            QTest::touchEvent(scene.window(), touchScreen).press(0, centreOf(cross));
            QTest::touchEvent(scene.window(), touchScreen).release(0, centreOf(cross));
        } else {
            scene.click(cross);
        }
        EXPECT_TRUE(waitUntil([&] { return model->property("until").toString().isEmpty(); }))
            << touch;
        // A press passed on to the pill would open the picker a moment later, so pending work runs
        // before the picker is checked.
        test::settle(scene.db()); // and the press opened nothing
        EXPECT_FALSE(picker->property("visible").toBool()) << touch;
        EXPECT_FALSE(scene.shown("endPill")->property("pressed").toBool()) << touch;

        // The pill itself still opens it.
        scene.click(scene.shown("endPill"));
        EXPECT_TRUE(waitUntil([&] { return picker->property("opened").toBool(); })) << touch;
    }
}

TEST(QuickAddSheet, DatePickerJumpsYearsWithinItsRangeAndMarksToday)
{
    test::FeedScene scene;
    QObject* model = openSheet(scene);
    ASSERT_TRUE(model);
    QObject* picker = scene.find(QStringLiteral("datePicker"));
    QObject* range = picker->property("range").value<QObject*>();
    ASSERT_TRUE(range);
    const QDate today = QDate::fromString(Dates::today(SystemClock()), Qt::ISODate);

    // Escape closes the picker alone.
    scene.click(scene.shown("datePill"));
    // A popup counts as opened only after its entry has finished, and stays visible until its exit
    // has. Waiting on opened before a key and on not visible after it keeps the steps from
    // overlapping.
    ASSERT_TRUE(waitUntil([&] { return picker->property("opened").toBool(); }));
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !picker->property("visible").toBool(); }));
    // If Escape reached the sheet as well, its closing would take time to show; settling first
    // makes the count meaningful.
    test::settle(scene.db());
    ASSERT_EQ(scene.findAll(QStringLiteral("appSheet")).size(), 1);

    scene.click(scene.shown("datePill"));
    ASSERT_TRUE(waitUntil([&] { return picker->property("opened").toBool(); }));
    EXPECT_EQ(range->property("shownYear").toInt(), today.year());
    QQuickItem* todayCell = scene.shown("day-" + Dates::today(SystemClock()));
    ASSERT_TRUE(todayCell);
    EXPECT_TRUE(todayCell->property("today").toBool());
    // Picks a neighbour within the same month so that its cell is on the page shown: the 15th
    // gives the 14th, and the 1st gives the 2nd.
    const QString other = Dates::key(today.day() == 1 ? today.addDays(1) : today.addDays(-1));
    EXPECT_FALSE(scene.shown("day-" + other)->property("today").toBool());

    scene.click(scene.shown("pickerNextYear"));
    EXPECT_EQ(range->property("shownYear").toInt(), today.year() + 1);
    // The picker counts months from zero while QDate counts from one, so June is 5 here and 6
    // there. A jump of a year must leave the month as it was.
    EXPECT_EQ(range->property("shownMonth").toInt(), today.month() - 1);
    scene.click(scene.shown("pickerPreviousYear"));
    EXPECT_EQ(range->property("shownYear").toInt(), today.year());
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !picker->property("visible").toBool(); }));

    // The end's range starts at the first payment: no year back from its month.
    model->setProperty("recurrence", "monthly");
    // The end pill can be clicked only once the section has opened around it.
    ASSERT_TRUE(waitRuleSectionOpen(scene));
    scene.click(scene.shown("endPill"));
    ASSERT_TRUE(waitUntil([&] { return picker->property("opened").toBool(); }));
    EXPECT_FALSE(range->property("canGoEarlier").toBool());
    // The click is made although the range reports nothing earlier, to show that neither the year
    // nor the month gives way.
    scene.click(scene.shown("pickerPreviousYear"));
    EXPECT_EQ(range->property("shownYear").toInt(), today.year());
    EXPECT_EQ(range->property("shownMonth").toInt(), today.month() - 1);
    // On the 1st the neighbour is tomorrow, which lies after the first payment, so only on later
    // days is it a day before the range.
    if (today.day() > 1) {
        EXPECT_FALSE(scene.shown("day-" + other)->property("enabledDay").toBool());
    }
}

TEST(QuickAddSheet, ChoosingADayTouchesNothingBehindThePicker)
{
    // One narrow and one wide window, so the picker is tried over both arrangements of the sheet
    // and feed.
    for (QSize size : {QSize(600, 900), QSize(1280, 860)}) {
        test::FeedScene scene(size.width(), size.height());
        for (int n = 0; n < 6; ++n)
            await(scene.db().upsertExpense(
                expense(QStringLiteral("e-%1").arg(n), QStringLiteral("Row %1").arg(n), 1000 + n)));
        QObject* model = openSheet(scene);
        ASSERT_TRUE(model);
        QObject* picker = scene.find(QStringLiteral("datePicker"));
        scene.click(scene.shown("datePill"));
        ASSERT_TRUE(waitUntil([&] { return picker->property("opened").toBool(); }));

        // A day other than the one chosen; rows of the feed lie under the picker.
        const QDate today = QDate::fromString(Dates::today(SystemClock()), Qt::ISODate);
        const QString day = Dates::key(today.day() > 1 ? today.addDays(-1) : today.addDays(1));
        scene.click(scene.shown("day-" + day));
        EXPECT_TRUE(waitUntil([&] { return !picker->property("visible").toBool(); }));
        EXPECT_TRUE(waitUntil([&] { return model->property("date").toString() == day; }))
            << size.width();
        // A click that fell through to a row would open another sheet, so time is given for that
        // before checking that there is still just one.
        test::settle(scene.db());
        EXPECT_EQ(scene.findAll(QStringLiteral("appSheet")).size(), 1)
            << size.width() << ": no row behind was opened";
    }
}

TEST(QuickAddSheet, BottomSheetDragsDownFromItsBody)
{
    struct Case {
        const char* from;
        double share; // of the sheet's height
        bool closes;
    };
    // Two long drags must close the sheet, one of them starting on a button, and a short one must
    // not. For a sheet 600 high, a share of 0.4 is a drag of 240 and 0.1 is one of 60.
    const Case cases[] = {
        {"sheetTitle", 0.4, true},
        {"saveButton", 0.4, true},
        {"sheetTitle", 0.1, false},
    };
    for (const Case& c : cases) {
        test::FeedScene scene(600, 900);
        QObject* model = openSheet(scene);
        ASSERT_TRUE(model);
        auto* sheet = qobject_cast<QObject*>(scene.find(QStringLiteral("appSheet")));
        ASSERT_TRUE(sheet->property("bottomSheet").toBool());
        // Read while the sheet is at rest, since opening it waited for that; this is the position
        // a short drag must return to.
        const qreal restingY = sheet->property("y").toReal();
        const qreal height = sheet->property("height").toReal();
        QQuickItem* start = scene.shown(c.from);
        ASSERT_TRUE(start) << c.from;

        const QPoint p = centreOf(start);
        const int dy = int(height * c.share);
        QTest::mousePress(scene.window(), Qt::LeftButton, {}, p);
        // Ten small moves imitate a hand, because a single jump would not test following.
        // Multiplying before dividing makes the last step land exactly on dy: for 240 the offsets
        // are 24, 48 and so on up to 240.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(scene.window(), p + QPoint(0, dy * i / 10), 10);
        // Only more than half the distance is required, which leaves room for travel spent before
        // the drag takes hold: for 240 the sheet must be over 120 below its rest.
        EXPECT_GT(sheet->property("y").toReal(), restingY + dy / 2) << c.from << " follows";
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, p + QPoint(0, dy), 10);

        if (c.closes) {
            EXPECT_TRUE(waitUntil([&] {
                return scene.find(QStringLiteral("appSheet")) == nullptr;
            })) << c.from;
        } else {
            EXPECT_TRUE(waitUntil([&] { return sheet->property("y").toReal() == restingY; }))
                << c.from;
            test::settle(scene.db());
            // Comparing the pointer shows that this is the same sheet and not one closed and
            // opened again.
            ASSERT_EQ(scene.find(QStringLiteral("appSheet")), sheet);
            EXPECT_EQ(sheet->property("y").toReal(), restingY);
        }
        // Matters most for the drag begun on Save: releasing the button at the end of a drag must
        // not count as a click.
        EXPECT_TRUE(await(scene.db().recentExpensesOnce()).isEmpty()) << "a drag saves nothing";
    }
}

} // namespace
} // namespace dravik
