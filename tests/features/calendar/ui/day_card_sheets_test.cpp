#include "calendar_scene.h"

#include "support/async.h"
#include "support/sheet_opening.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// The first item named `name` on show in the day card.
QQuickItem* inDayCard(test::CalendarScene& scene, const QString& name)
{
    QList<QQuickItem*> pending{scene.shown(QStringLiteral("dayCard"))};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item)
            continue;
        if (item->objectName() == name && item->isVisible())
            return item;
        pending += item->childItems();
    }
    return nullptr;
}

// The day card's rows open their records in the sheets of the features that own them: a
// plan in the add-plan sheet, an expense in the quick-add sheet.
TEST(DayCardSheets, APlanAndAnExpenseOfTheDayOpenInTheirOwnSheets)
{
    test::CalendarScene scene(1280);
    await(scene.db().upsertWishlistItem(test::planOn(QStringLiteral("lamp"),
        QStringLiteral("Desk lamp"), 350000, QStringLiteral("2026-03-15"))));
    await(scene.db().upsertExpense(test::expenseOn(
        QStringLiteral("taxi"), QStringLiteral("Taxi"), 90000, QStringLiteral("2026-03-15"))));

    struct Case {
        const char* tile;
        const char* sheet;
        const char* field;
        const char* title;
    };
    for (const Case& c : {Case{"planTile", "addPlanSheet", "planTitleField", "Desk lamp"},
             Case{"expenseTile", "quickAddSheet", "titleField", "Taxi"}}) {
        SCOPED_TRACE(c.tile);
        QQuickItem* tile = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            tile = inDayCard(scene, QString::fromLatin1(c.tile));
            return tile != nullptr;
        }));
        // A Tab stop that Enter opens.
        ASSERT_NO_FATAL_FAILURE(
            test::expectEnterOpensSheet(scene, tile, c.sheet, c.field, c.title));
    }
}

} // namespace
} // namespace dravik
