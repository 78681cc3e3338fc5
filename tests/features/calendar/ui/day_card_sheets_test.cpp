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
    WishlistItemsCompanion lamp;
    lamp.id = QStringLiteral("lamp");
    lamp.title = QStringLiteral("Desk lamp");
    lamp.amountMinor = 350000;
    lamp.currency = QStringLiteral("RUB");
    lamp.note = QString();
    lamp.priority = std::int64_t(2);
    lamp.tagId = std::optional<QString>();
    lamp.purchased = false;
    lamp.plannedOn = std::optional<QString>(QStringLiteral("2026-03-15"));
    await(scene.db().upsertWishlistItem(lamp));
    ExpensesCompanion taxi;
    taxi.id = QStringLiteral("taxi");
    taxi.title = QStringLiteral("Taxi");
    taxi.note = QString();
    taxi.amountMinor = 90000;
    taxi.currency = QStringLiteral("RUB");
    taxi.tagId = std::optional<QString>();
    taxi.spentOn = QStringLiteral("2026-03-15");
    taxi.recurrence = QStringLiteral("none");
    taxi.recurrenceUntil = std::optional<QString>();
    await(scene.db().upsertExpense(taxi));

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
