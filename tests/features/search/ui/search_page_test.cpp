// The search page in the whole window over a real store, used as a person would: Ctrl+F,
// typing, a write arriving meanwhile, a result opened for editing, Escape back to the shell.

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/db/sql.h"
#include "core/providers/store_nodes.h"
#include "core/theme/ui_metrics.h"
#include "support/async.h"
#include "support/fake_services.h"
#include "support/root_fakes.h"
#include "support/shell_scene.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace dravik::test {
namespace {

// Runs the complete QML window on an AppSession built from fakes. The constructor returns only
// once the shell is on screen, so a test may use shown("appShell") without a null check straight
// away. Its failures are thrown because gtest's ASSERT macros return from the enclosing function,
// which a constructor does not allow.
class SearchScene : public ShellScene {
public:
    explicit SearchScene(QSize size)
    {
        session_ = std::make_unique<AppSession>(services_.services(),
            std::vector<Override>{fixedEntry(Entry::home, hold_), recordingMaterializer(calls_),
                recordingSync(calls_)});
        auto engine = std::make_unique<QQmlApplicationEngine>();
        setMotion(*engine, false);
        // A load that reports success can still leave no root object, and first() on an empty list
        // is undefined, so both are checked.
        if (!session_->load(*engine) || engine->rootObjects().isEmpty())
            throw std::runtime_error("the window did not load");
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        // Moving the unique_ptr changes the engine's owner but not its address, so the window
        // pointer taken above stays valid.
        adoptWindow(std::move(engine), window, size);
        (void)QTest::qWaitForWindowActive(window);
        if (!waitShown(QStringLiteral("appShell")))
            throw std::runtime_error("the shell never came");
    }
    // The explicit order matters: left to the language, session_ would be destroyed before the
    // ShellScene base, while the window loaded through it could still be open.
    ~SearchScene()
    {
        hold_->open();
        closeWindow();
        session_.reset();
    }
    // Reads the store from the session's own container, so what a test writes here is what the
    // page on screen is watching.
    AppDatabase& db() { return *session_->container().read(dbProvider); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // Sends press and release, then runs the event loop once. Effects that take longer need a
        // waitUntil after the call.
        QTest::keyClick(window(), k, modifiers);
        QCoreApplication::processEvents();
    }
    // Gives -1 when no object is named "pages", so a wait for depth 1 cannot pass merely because
    // the stack is missing.
    int pageDepth() const
    {
        for (QObject* o : all())
            if (o->objectName() == QLatin1String("pages"))
                return o->property("depth").toInt();
        return -1;
    }
    // The page stack has finished moving pages.
    bool pagesStill() const
    {
        // With no stack found the answer is false, and waiters go on polling until one exists.
        for (QObject* o : all())
            if (o->objectName() == QLatin1String("pages"))
                return !o->property("busy").toBool();
        return false;
    }
    // Falls back to an empty string for an item not shown, which lets the waiting lambdas poll
    // before the item exists.
    QString text(const QString& name) const
    {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }

private:
    FakeServices services_;
    std::shared_ptr<QStringList> calls_ = std::make_shared<QStringList>();
    std::shared_ptr<Latch> hold_ = std::make_shared<Latch>();
    std::unique_ptr<AppSession> session_;
};

// Amounts are in minor units: 450000 with "RUB" is shown as 4 500 ₽. The date counts back from
// today, so daysAgo 3 means three days before the run.
ExpensesCompanion expense(const QString& id, const QString& title, std::int64_t amount,
    const QString& currency, int daysAgo)
{
    ExpensesCompanion c;
    c.id = id;
    c.title = title;
    c.amountMinor = amount;
    c.currency = currency;
    c.spentOn = QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
    c.updatedAtMs = std::int64_t(0);
    return c;
}

// The parameter is the window size; each TEST_P below runs once for every size listed at the end.
class SearchPageTest : public ::testing::TestWithParam<QSize> {
protected:
    static void SetUpTestSuite() { AccessibleTree::activate(); }
};

TEST_P(SearchPageTest, CtrlFTypeFindFollowAWriteOpenAResultAndEscapeBack)
{
    SearchScene s(GetParam());
    await(s.db().upsertExpense(expense("d1", "Dentist", 450000, "RUB", 40)));
    await(s.db().upsertExpense(expense("d2", "ДАНТИСТ Ёлкин", 12000, "USD", 3)));
    await(s.db().upsertExpense(expense("t1", "Taxi", 50000, "RUB", 1)));

    // From another section: the selection stays when the page closes.
    s.key(Qt::Key_2, Qt::ControlModifier);
    // Sections count from zero, so Ctrl+2 gives index 1. The last line of the test expects the
    // same index after the search page has closed.
    ASSERT_TRUE(waitUntil([&] { return s.shown("appShell")->property("currentIndex") == 1; }));
    s.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(s.waitShown("searchPage"));
    ASSERT_TRUE(s.waitShown("searchEmpty"));
    // Focus has to arrive before the typing below, or the first letters could go elsewhere.
    ASSERT_TRUE(waitUntil([&] { return s.shown("searchField")->hasActiveFocus(); }));

    s.type("dentist");
    ASSERT_TRUE(waitUntil([&] {
        return s.text("searchSummary") == QString::fromUtf8("Found 1 · 4\u00A0500 ₽");
    })) << s.text("searchSummary").toStdString();
    // Pasted: the test's keyboard types Latin only.
    s.shown("searchField")->setProperty("text", QString::fromUtf8("ДАНТИСТ елкин"));
    // Matching ignores case and lets "е" stand for "Ё", so d2 is found: 12000 cents, $120.
    ASSERT_TRUE(waitUntil([&] {
        return s.text("searchSummary") == QString::fromUtf8("Found 1 · $120");
    })) << s.text("searchSummary").toStdString();

    // A write that matches joins the results.
    await(s.db().upsertExpense(expense("d3", "Дантист, ёлкин сын", 3000, "RUB", 0)));
    // The comma between the words of d3 does not stop the match. Totals are kept per currency and
    // not converted: 3000 kopecks add "30 ₽" beside the unchanged $120.
    ASSERT_TRUE(waitUntil([&] {
        return s.text("searchSummary") == QString::fromUtf8("Found 2 · 30 ₽ · $120");
    })) << s.text("searchSummary").toStdString();

    // So does a row the sync engine applies in its own transaction.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Captures the date by value because the lambda is handed over to the store to run. The row
    // carries 100 cents, which takes the dollar total from $120 to $121.
    auto applied = [today](SqlConnection& c) {
        c.cached(R"(INSERT INTO "expenses" ("id", "title", "amount_minor", "currency",)"
                 R"( "spent_on", "updated_at_ms", "pending") VALUES ('s1', 'Дантист Ёлкин', 100,)"
                 R"( 'USD', ?, 1, 0))")
            .bindAll(today)
            .execute();
    };
    // Raw SQL does not go through upsertExpense, so the table it touches is named beside it; the
    // summary below must change without any further prompt.
    await(s.db().transaction(std::move(applied), TableSet(Table::expenses)));
    ASSERT_TRUE(waitUntil([&] {
        return s.text("searchSummary") == QString::fromUtf8("Found 3 · 30 ₽ · $121");
    })) << s.text("searchSummary").toStdString();

    // A result opens the quick-add sheet on that expense, pressed as a screen reader does.
    QAccessibleInterface* row = nullptr;
    // Searches the accessibility tree anew on each poll, since the row may not be there yet. Only
    // d3 has this title, so keeping the last match is unambiguous.
    ASSERT_TRUE(waitUntil([&] {
        for (QAccessibleInterface* i : s.tree().all())
            if (i->role() == QAccessible::Button
                && i->text(QAccessible::Name).contains(QString::fromUtf8("Дантист, ёлкин сын")))
                row = i;
        return row != nullptr;
    }));
    ASSERT_TRUE(AccessibleTree::press(row));
    ASSERT_TRUE(s.waitShown("quickAddSheet"));
    // The sheet being shown does not mean its fields are filled, so the title gets a wait of its
    // own.
    ASSERT_TRUE(waitUntil([&] { return s.text("titleField") == "Дантист, ёлкин сын"; }));
    // This Escape closes just the sheet; the search page stays for the next step, and a second
    // Escape leaves it.
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(s.waitShown("quickAddSheet", false));

    // Nothing found, then back to the shell on the same section.
    s.shown("searchField")->forceActiveFocus();
    // Whether these letters join or replace the text already in the field, no title contains
    // "zzz".
    s.type("zzz");
    ASSERT_TRUE(s.waitShown("searchNothing"));
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
    EXPECT_EQ(s.shown("appShell")->property("currentIndex").toInt(), 1);
}

TEST_P(SearchPageTest, TheShellsSearchControlOpensThePage)
{
    SearchScene s(GetParam());
    ASSERT_TRUE(s.press("Search", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("searchPage"));
    ASSERT_TRUE(s.press("Back", QAccessible::Button));
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
}

// Guards the moment between the first rows and the finished search. "dent" arrives letter by
// letter, so a tile can show while later letters are still being searched, and the click must
// still land.
TEST_P(SearchPageTest, AClickOnAResultAsSoonAsItShowsOpensIt)
{
    SearchScene s(GetParam());
    await(s.db().upsertExpense(expense("d1", "Dentist", 450000, "RUB", 2)));
    s.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(s.waitShown("searchPage"));
    ASSERT_TRUE(waitUntil([&] { return s.shown("searchField")->hasActiveFocus(); }));
    // The page must have stopped moving first, or the click could miss for a reason this test is
    // not about.
    ASSERT_TRUE(waitUntil([&] { return s.pagesStill(); }));
    s.type("dent");
    ASSERT_TRUE(waitUntil([&] { return s.shown("expenseTile") != nullptr; }));
    // At once, as a hand would: the rows shown stay while the search completes.
    s.click(s.shown("expenseTile"));
    ASSERT_TRUE(s.waitShown("quickAddSheet"));
}

TEST_P(SearchPageTest, APlanAndARuleFoundOpenTheirSheetsAndTagChipsFollowTheTagsOrder)
{
    SearchScene s(GetParam());
    WishlistItemsCompanion plan;
    plan.id = QStringLiteral("p1");
    plan.title = QStringLiteral("Dentist chair");
    plan.amountMinor = std::int64_t(5000000);
    plan.currency = QStringLiteral("RUB");
    plan.priority = std::int64_t(1);
    plan.purchased = false;
    plan.updatedAtMs = std::int64_t(0);
    await(s.db().upsertWishlistItem(plan));
    // An expense with a recurrence is what the page lists as a rule; it is stored through the same
    // upsertExpense.
    ExpensesCompanion rule = expense("r1", "Dentist insurance", 100000, "RUB", 10);
    rule.recurrence = QStringLiteral("monthly");
    await(s.db().upsertExpense(rule));
    // The tags' own order, the reverse of the one they were made in.
    auto reverse = [](SqlConnection& c) {
        // Subtracting from a constant reverses the order without ties: 0, 1, 2 become 100, 99, 98.
        c.execute(R"(UPDATE "tags" SET "sort_order" = 100 - "sort_order")");
    };
    await(s.db().transaction(std::move(reverse), TableSet(Table::tags)));
    // The expected names are read back from the store, so the test does not depend on which tags a
    // new database holds.
    auto byOrder = [](SqlConnection& c) {
        QStringList names;
        auto& st
            = c.cached(R"(SELECT "name" FROM "tags" WHERE "deleted" = 0 ORDER BY "sort_order")");
        while (st.step())
            names << st.row().text("name");
        // The cached statement outlives this lambda, so it is reset to be ready for its next use.
        st.reset();
        return names;
    };
    const QStringList expected = await(s.db().transaction(std::move(byOrder), Written()));
    // A single tag would be in order whatever the page did.
    ASSERT_GE(expected.size(), 2);

    s.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(s.waitShown("searchPage"));
    ASSERT_TRUE(waitUntil([&] { return s.pagesStill(); }));
    // Reads the chips as the eye does, by line and then from left to right, because they may wrap
    // in the narrow window. Chips at (0,0), (80,0) and (0,40) come out in that order. The y values
    // are compared exactly, so chips of one line must share theirs.
    const auto chips = [&] {
        QList<QQuickItem*> items = s.shownAll(QStringLiteral("searchTagChip"));
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            const QPointF pa = a->mapToScene({0, 0});
            const QPointF pb = b->mapToScene({0, 0});
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList names;
        for (QQuickItem* i : items)
            names << i->property("text").toString();
        return names;
    };
    ASSERT_TRUE(waitUntil([&] { return chips() == expected; })) << chips().join(',').toStdString();

    s.type("dentist");
    ASSERT_TRUE(s.waitShown("searchPlan"));
    // Once drawn (the rows above the days are laid out for the frame): the plan opens in the
    // plans' own sheet, and an edit there shows in the results.
    QSignalSpy drawn(s.window(), &QQuickWindow::frameSwapped);
    // wait() counts only signals that arrive during the call, so this needs a new frame, not one
    // already drawn.
    ASSERT_TRUE(drawn.wait(5000));
    s.click(s.shown("searchPlan"));
    ASSERT_TRUE(s.waitShown("addPlanSheet"));
    ASSERT_TRUE(waitUntil([&] { return s.text("planTitleField") == "Dentist chair"; }));
    ASSERT_TRUE(waitUntil([&] { return s.shown("planTitleField")->hasActiveFocus(); }));
    // Puts the cursor after the existing title, so the typed text is appended to it.
    s.key(Qt::Key_End);
    s.type(", blue");
    ASSERT_TRUE(s.press("Save", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("addPlanSheet", false));
    // Looks the row up on each poll and allows for its absence, as the results may be rebuilt
    // after the save. The new title still contains "dentist", so the row stays found.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* row = s.shown("searchPlan");
        return row
            && row->property("modelData").toMap().value("title")
            == QStringLiteral("Dentist chair, blue");
    }));

    // The rule opens in the quick-add sheet, as the plans screen's rule rows do.
    QAccessibleInterface* ruleRow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QAccessibleInterface* i : s.tree().all())
            if (i->role() == QAccessible::Button
                && i->text(QAccessible::Name).contains(QStringLiteral("Dentist insurance")))
                ruleRow = i;
        return ruleRow != nullptr;
    }));
    ASSERT_TRUE(AccessibleTree::press(ruleRow));
    ASSERT_TRUE(s.waitShown("quickAddSheet"));
    ASSERT_TRUE(waitUntil([&] { return s.text("titleField") == "Dentist insurance"; }));
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(s.waitShown("quickAddSheet", false));
}

// The names become the test suffixes and must be unique: 1280 gives "wide", 600 gives "narrow". A
// further size on the same side of 720 would clash with one of them.
INSTANTIATE_TEST_SUITE_P(Widths, SearchPageTest,
    ::testing::Values(QSize(1280, 860), QSize(600, 900)),
    [](const ::testing::TestParamInfo<QSize>& param) {
        return param.param.width() >= 720 ? std::string("wide") : std::string("narrow");
    });

} // namespace
} // namespace dravik::test
