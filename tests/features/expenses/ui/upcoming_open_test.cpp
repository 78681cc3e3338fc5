#include "feed_scene.h"

#include "core/utils/fake_clock.h"
#include "features/expenses/feed_values.h"
#include "support/async.h"
#include "support/sheet_opening.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// The upcoming row on show titled `title`, or null.
QQuickItem* upcomingRow(const test::FeedScene& scene, const QString& title)
{
    for (QObject* o : scene.all()) {
        auto* row = qobject_cast<QQuickItem*>(o);
        if (row && row->isVisible()
            && QByteArray(o->metaObject()->className()).startsWith("FeedUpcomingRow")
            && row->property("item").value<FeedUpcoming>().title == title)
            return row;
    }
    return nullptr;
}

// A row of the upcoming card opens what it stands for in that thing's own sheet, the
// add-plan sheet of the plans feature included, with the row's record in it.
TEST(UpcomingCard, ARowOpensItsRecordInTheSheetOfItsKind)
{
    auto clock = std::make_shared<FakeClock>();
    clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    test::FeedScene scene(1280, 860, clock);

    WishlistItemsCompanion plan;
    plan.id = QStringLiteral("5a000000-0000-4000-8000-000000000001");
    plan.title = QStringLiteral("Winter tyres");
    plan.note = QString();
    plan.amountMinor = 2400000;
    plan.currency = QStringLiteral("RUB");
    plan.priority = 1;
    plan.tagId = std::optional<QString>();
    plan.plannedOn = std::optional<QString>(QStringLiteral("2026-03-20"));
    plan.purchased = false;
    await(scene.db().upsertWishlistItem(plan));
    await(scene.db().upsertExpense(test::roubleExpense(QStringLiteral("e-dinner"),
        QStringLiteral("Dinner"), 350000, QStringLiteral("2026-03-19"))));

    struct Case {
        const char* title;
        const char* sheet;
        const char* field;
    };
    for (const Case& c : {Case{"Winter tyres", "addPlanSheet", "planTitleField"},
             Case{"Dinner", "quickAddSheet", "titleField"}}) {
        SCOPED_TRACE(c.title);
        QQuickItem* row = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            row = upcomingRow(scene, QString::fromLatin1(c.title));
            return row != nullptr;
        }));
        // The row is a Tab stop that Enter opens.
        ASSERT_NO_FATAL_FAILURE(test::expectEnterOpensSheet(scene, row, c.sheet, c.field, c.title));
    }
}

} // namespace
} // namespace dravik
