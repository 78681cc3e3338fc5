#include "calendar_scene.h"

#include "support/async.h"

#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::waitUntil;

QQuickItem* focusedIn(const test::CalendarScene& scene, const QString& name)
{
    for (QQuickItem* i = scene.window()->activeFocusItem(); i; i = i->parentItem())
        if (i->objectName() == name)
            return i;
    return nullptr;
}

QQuickItem* visibleRing(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems())
        if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
            return child;
    return nullptr;
}

// The month grid is one Tab stop; the arrow keys move the selected day, across the month's
// ends too, and the ring goes with the selected day.
TEST(CalendarKeyboard, ArrowsMoveTheSelectedDayAndTheGridIsOneTabStop)
{
    test::CalendarScene scene(800);
    ASSERT_EQ(scene.model()->selectedDay(), QStringLiteral("2026-03-15"));
    QQuickItem* grid = nullptr;
    for (int i = 0; i < 40 && !(grid = focusedIn(scene, QStringLiteral("gridCard"))); ++i)
        QTest::keyClick(scene.window(), Qt::Key_Tab);
    ASSERT_TRUE(grid);

    const struct {
        Qt::Key key;
        const char* day;
        const char* month;
    } steps[] = {
        {Qt::Key_Right, "2026-03-16", "2026-03-01"},
        {Qt::Key_Down, "2026-03-23", "2026-03-01"},
        {Qt::Key_Up, "2026-03-16", "2026-03-01"},
        {Qt::Key_Left, "2026-03-15", "2026-03-01"},
        // Three weeks on leaves March: April comes on show.
        {Qt::Key_Down, "2026-03-22", "2026-03-01"},
        {Qt::Key_Down, "2026-03-29", "2026-03-01"},
        {Qt::Key_Down, "2026-04-05", "2026-04-01"},
        {Qt::Key_Up, "2026-03-29", "2026-03-01"},
    };
    for (const auto& s : steps) {
        QTest::keyClick(scene.window(), s.key);
        ASSERT_TRUE(waitUntil([&] {
            return scene.model()->selectedDay() == QLatin1String(s.day)
                && scene.model()->monthKey() == QLatin1String(s.month);
        })) << s.day
            << " " << scene.model()->selectedDay().toStdString();
        // The ring is on the selected cell alone.
        QQuickItem* cell = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            cell = scene.shown(QStringLiteral("cell-") + QLatin1String(s.day));
            return cell && visibleRing(cell);
        })) << s.day;
        const QString first = QLatin1String(s.month);
        if (QQuickItem* other = scene.shown(QStringLiteral("cell-") + first)) {
            EXPECT_FALSE(visibleRing(other));
        }
    }
    EXPECT_TRUE(focusedIn(scene, QStringLiteral("gridCard")));

    // Enter adds an expense on the selected day.
    QTest::keyClick(scene.window(), Qt::Key_Return);
    QObject* form = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* sheet = scene.shown(QStringLiteral("quickAddSheet"));
        form = sheet ? sheet->property("model").value<QObject*>() : nullptr;
        return form != nullptr;
    }));
    EXPECT_EQ(form->property("date").toString(), QStringLiteral("2026-03-29"));
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedIn(scene, QStringLiteral("gridCard")) != nullptr; }));

    // One Tab leaves the grid: no cell takes the focus.
    QTest::keyClick(scene.window(), Qt::Key_Tab);
    EXPECT_FALSE(focusedIn(scene, QStringLiteral("gridCard")));
    EXPECT_FALSE(focusedIn(scene, QStringLiteral("monthCells")));
}

// A day clicked takes the keyboard for the grid, without a ring: the arrows go on from there.
TEST(CalendarKeyboard, ArrowsGoOnFromADayClickedWithoutARing)
{
    test::CalendarScene scene(800);
    QQuickItem* cell = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (cell = scene.shown(QStringLiteral("cell-2026-03-10"))) != nullptr; }));
    ASSERT_TRUE(scene.waitAllStill()); // the grid's entry
    scene.click(cell);
    ASSERT_TRUE(
        waitUntil([&] { return scene.model()->selectedDay() == QLatin1String("2026-03-10"); }));
    ASSERT_TRUE(focusedIn(scene, QStringLiteral("gridCard")));
    EXPECT_FALSE(visibleRing(cell));
    QTest::keyClick(scene.window(), Qt::Key_Right);
    EXPECT_TRUE(
        waitUntil([&] { return scene.model()->selectedDay() == QLatin1String("2026-03-11"); }));
}

} // namespace
} // namespace dravik
