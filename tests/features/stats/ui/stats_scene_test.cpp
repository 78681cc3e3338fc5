/*
 * Drives the statistics section as a user would and checks the month, the cards, the bars and the
 * layout. Each scene seeds a store, opens the shell on it and then acts by pressing accessible
 * buttons. A press changes the month held in the session's container, which the statistics section
 * and the feed both follow. The window catches up with that state later, so most checks on drawn
 * items wait for them. The last test does without a scene and creates the model in an engine that
 * was given no session.
 */
#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/fake_clock.h"
#include "support/async.h"
#include "support/engine_warnings.h"
#include "support/fake_services.h"
#include "support/shell_scene.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace dravik {
namespace {

using test::AccessibleTree;
using test::await;
using test::waitUntil;

// Fills a one-off expense whose id serves as its title too. The amount is in minor units, so 1299
// with "USD" is 12.99 dollars, and the day is written as year-month-day.
ExpensesCompanion spent(const QString& id, std::int64_t amount, const QString& currency,
    const QString& day, const std::optional<QString>& tagId = {})
{
    ExpensesCompanion c;
    c.id = id;
    c.title = id;
    c.note = QString();
    c.amountMinor = amount;
    c.currency = currency;
    c.tagId = tagId;
    c.spentOn = day;
    c.recurrence = QStringLiteral("none");
    c.recurrenceUntil = std::optional<QString>();
    return c;
}

// The application's shell over a session of fakes (a seeded store in a temporary folder, a
// clock standing at Sunday 15 March 2026, midday), opened at the statistics section. March
// holds roubles and dollars, February roubles only, January nothing.
class StatsScene : public test::ShellScene {
public:
    explicit StatsScene(int width)
        : clock_(std::make_shared<FakeClock>())
        , services_(clock_)
    {
        // Set before the session is built, so the session starts with March 2026 as its present
        // month.
        clock_->setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
        session_ = std::make_unique<Session>(services_.services());
        db_ = session_->container().read(dbProvider);
        // The expenses below borrow the ids of the first three seeded tags, so seeding has to
        // finish before the tags are read.
        await(db_->seedIfEmpty());
        const QList<Tag> tags = await(db_->pendingTags());
        const auto tag = [&](int i) { return std::optional<QString>(tags.at(i).id); };
        // March's roubles add up to 100000 minor units, split 50000, 30000 and 20000 over three
        // tags, which gives bars of 0.5, 0.3 and 0.2. The single dollar expense is the whole of
        // its currency, a bar of 1.0.
        for (const ExpensesCompanion& c : {spent("a", 50000, "RUB", "2026-03-02", tag(0)),
                 spent("b", 30000, "RUB", "2026-03-05", tag(1)),
                 spent("c", 20000, "RUB", "2026-03-09", tag(2)),
                 spent("d", 1299, "USD", "2026-03-10", tag(0)),
                 spent("e", 90000, "RUB", "2026-02-11", tag(1))})
            await(db_->upsertExpense(c));

        openShell(*session_, QSize(width, 860));
        showSection(3, QStringLiteral("statsScreen"));
    }
    ~StatsScene()
    {
        // The window goes first because it was opened on the session and may still use it. The
        // database share is dropped next, and the session last.
        closeWindow();
        db_.reset();
        session_.reset();
    }

    // Reads the month from the session's state and not from the window, so a test can compare the
    // two.
    QDate selectedMonth() { return session_->container().read(selectedMonthProvider).date(); }

    QString shownText(const QString& name) const
    {
        // With no such item on show the result is a null string, which equals none of the expected
        // texts, so a missing label fails a comparison instead of crashing the test.
        const QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // Presses the one accessible button named `name`.
    bool press(const QString& name) const { return ShellScene::press(name, QAccessible::Button); }
    // The cards on show once their count is `count`, by position.
    QList<QQuickItem*> cards(int count) const
    {
        QList<QQuickItem*> out;
        // The result of the wait is dropped on purpose: after a timeout the list holds whatever
        // was found last, and the callers check its size themselves.
        waitUntil([&] { return (out = shownAll(QStringLiteral("statsCard"))).size() == count; });
        return out;
    }

private:
    // Declared before the services because members are initialised in this order and the services
    // are built from the clock.
    std::shared_ptr<FakeClock> clock_;
    test::FakeServices services_;
    std::unique_ptr<Session> session_;
    std::shared_ptr<AppDatabase> db_;
};

class StatsSceneTest : public ::testing::Test {
protected:
    // Runs before a test creates its scene, since the buttons are found through the accessibility
    // tree.
    void SetUp() override { AccessibleTree::activate(); }
};

TEST_F(StatsSceneTest, TheArrowsMoveTheMonthTheFeedShows)
{
    StatsScene scene(800);
    EXPECT_EQ(scene.shownText("statsMonth"), QStringLiteral("Mar"));
    EXPECT_EQ(scene.cards(2).size(), 2);

    ASSERT_TRUE(scene.press(QStringLiteral("Previous month")));
    // The state is checked straight after the press, while the label below is given time to follow
    // it.
    EXPECT_EQ(scene.selectedMonth(), QDate(2026, 2, 1));
    ASSERT_TRUE(waitUntil([&] { return scene.shownText("statsMonth") == QStringLiteral("Feb"); }));
    EXPECT_EQ(scene.cards(1).size(), 1);

    // The feed shows the month chosen here, and its own arrows move it back for both.
    scene.showSection(0, "homeScreen");
    ASSERT_TRUE(waitUntil([&] {
        return scene.shownText("monthTitle") == QStringLiteral("Spent in February");
    })) << scene.shownText("monthTitle").toStdString();
    ASSERT_TRUE(scene.press(QStringLiteral("Next month")));
    EXPECT_EQ(scene.selectedMonth(), QDate(2026, 3, 1));
    scene.showSection(3, "statsScreen");
    EXPECT_EQ(scene.shownText("statsMonth"), QStringLiteral("Mar"));
    EXPECT_EQ(scene.cards(2).size(), 2);
}

TEST_F(StatsSceneTest, TheEmptyMonthKeepsItsArrows)
{
    StatsScene scene(800);
    ASSERT_TRUE(scene.press(QStringLiteral("Previous month")));
    ASSERT_TRUE(scene.press(QStringLiteral("Previous month")));
    EXPECT_EQ(scene.selectedMonth(), QDate(2026, 1, 1));
    // Waiting for the empty notice first proves that January has been drawn, so the card count
    // after it isn't taken from a half-changed screen.
    ASSERT_TRUE(waitUntil([&] { return !scene.shownAll(QStringLiteral("statsEmpty")).isEmpty(); }));
    EXPECT_TRUE(scene.cards(0).isEmpty());
    EXPECT_EQ(scene.shownText("statsMonth"), QStringLiteral("Jan"));
    EXPECT_EQ(scene.tree().named(QStringLiteral("No expenses this month yet.")).size(), 1);

    // Out again by the arrow beside it.
    ASSERT_TRUE(scene.press(QStringLiteral("Next month")));
    EXPECT_EQ(scene.cards(1).size(), 1);
    EXPECT_TRUE(scene.shownAll(QStringLiteral("statsEmpty")).isEmpty());
}

TEST_F(StatsSceneTest, BarsGrowToTheirSharesLargestFirst)
{
    StatsScene scene(800);
    const QList<QQuickItem*> cards = scene.cards(2);
    ASSERT_EQ(cards.size(), 2);
    QList<QQuickItem*> fills;
    // The roubles' bars: 500, 300 and 200 of 1 000.
    ASSERT_TRUE(waitUntil([&] {
        // Four bars in all: three for the roubles' tags and one for the dollars.
        fills = scene.shownAll(QStringLiteral("tagBarFill"));
        return fills.size() == 4;
    }));
    // Bars sit in different parents, so their own y values can't be compared; scene positions put
    // them in order from top to bottom, the rouble card's before the dollar card's.
    std::sort(fills.begin(), fills.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    const double track = fills.front()->parentItem()->width();
    const double shares[] = {0.5, 0.3, 0.2, 1.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(waitUntil([&] {
            // The fills grow to their widths, so each is waited for, with half a pixel allowed for
            // rounding. On a track of 400 the second bar must come to rest at about 120.
            return std::abs(fills[i]->width() - shares[i] * track) < 0.5;
        })) << i
            << ": " << fills[i]->width() << " of " << track;
}

TEST_F(StatsSceneTest, WideWindowPutsTwoCardsSideBySideAndOneAlongTheWidth)
{
    StatsScene scene(1280);
    QList<QQuickItem*> both = scene.cards(2);
    ASSERT_EQ(both.size(), 2);
    const QPointF rub = both[0]->mapToScene({0, 0});
    const QPointF usd = both[1]->mapToScene({0, 0});
    EXPECT_NEAR(rub.y(), usd.y(), 0.5);
    // The second card starts one card width and a gap of 20 to the right of the first.
    EXPECT_NEAR(usd.x() - rub.x(), both[0]->width() + 20, 0.5);
    EXPECT_DOUBLE_EQ(both[0]->width(), both[1]->width());
    // Measured while both cards are on show, to compare with February's narrower list further
    // down.
    const double pair = both[0]->width() * 2 + 20;

    // February has roubles only: one card, as wide as the list.
    ASSERT_TRUE(scene.press(QStringLiteral("Previous month")));
    const QList<QQuickItem*> one = scene.cards(1);
    ASSERT_EQ(one.size(), 1);
    const QQuickItem* list = scene.shown(QStringLiteral("statsCards"));
    ASSERT_TRUE(list);
    EXPECT_DOUBLE_EQ(one.front()->width(), list->width());
    // The list narrows to its one-column width.
    EXPECT_LT(list->width(), pair);
    EXPECT_LE(list->width(), 920);
}

// Two cards, one, none: the month and its arrows stay where they are, so a second click
// lands on the arrow again.
TEST_F(StatsSceneTest, TheArrowsStayInPlaceWhateverTheMonthHolds)
{
    for (int width : {1280, 800}) {
        StatsScene scene(width);
        // Gives both arrows' scene positions, or an empty list if either isn't on show.
        const auto place = [&] {
            const QQuickItem* next = scene.shown(QStringLiteral("statsNextMonth"));
            const QQuickItem* previous = scene.shown(QStringLiteral("statsPreviousMonth"));
            return next && previous
                ? QList<QPointF>{previous->mapToScene({0, 0}), next->mapToScene({0, 0})}
                : QList<QPointF>();
        };
        ASSERT_EQ(scene.cards(2).size(), 2);
        const QList<QPointF> march = place();
        // Without this check two empty lists would compare equal below, and missing arrows would
        // pass as arrows that stayed in place.
        ASSERT_EQ(march.size(), 2);
        ASSERT_TRUE(scene.press(QStringLiteral("Previous month")));
        ASSERT_EQ(scene.cards(1).size(), 1);
        EXPECT_EQ(place(), march) << width << " February";
        ASSERT_TRUE(scene.press(QStringLiteral("Previous month")));
        ASSERT_TRUE(
            waitUntil([&] { return !scene.shownAll(QStringLiteral("statsEmpty")).isEmpty(); }));
        EXPECT_EQ(place(), march) << width << " January";
    }
}

// Made by an engine that has no session: the engine says so, and the arrows do nothing.
TEST(StatsMissingSession, TheModelSaysSoThroughTheEngine)
{
    QQmlEngine engine;
    setupEngine(engine);
    // Has to exist before the component is created, so that warnings raised during creation are
    // collected too.
    const test::EngineWarnings warnings(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Dravik.Stats\nStatsModel {}\n",
        QUrl(QStringLiteral("qrc:/missing_session.qml")));
    const std::unique_ptr<QObject> model(component.create());
    ASSERT_NE(model, nullptr) << component.errorString().toStdString();
    // True here means only that the method was found and called; the model staying unloaded is
    // checked next.
    EXPECT_TRUE(QMetaObject::invokeMethod(model.get(), "previousMonth"));
    EXPECT_FALSE(model->property("loaded").toBool());
    EXPECT_GE(warnings.reported.filter(QStringLiteral("StatsModel has no session")).size(), 1)
        << warnings.reported.join(QChar(10)).toStdString();
}

} // namespace
} // namespace dravik
