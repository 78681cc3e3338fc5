#include "feed_scene.h"

#include "core/utils/fake_clock.h"
#include "features/expenses/feed_values.h"
#include "support/async.h"

#include <QQuickItem>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

WishlistItemsCompanion plan(int n, const QString& title, std::optional<QString> day)
{
    WishlistItemsCompanion c;
    c.id = QStringLiteral("5a000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
    c.title = title;
    c.note = QString();
    c.amountMinor = 1000 + n;
    c.currency = n % 3 == 0 ? QStringLiteral("USD") : QStringLiteral("RUB");
    c.priority = 1 + n % 3;
    c.tagId = std::optional<QString>();
    c.plannedOn = std::move(day);
    c.purchased = false;
    return c;
}

// The upcoming rows on show, by title.
QStringList upcomingTitles(const test::FeedScene& scene)
{
    QStringList out;
    for (QObject* o : scene.all()) {
        auto* row = qobject_cast<QQuickItem*>(o);
        if (!row || !row->parentItem() || !row->isVisible()
            || !QByteArray(o->metaObject()->className()).startsWith("FeedUpcomingRow"))
            continue;
        out.append(row->property("item").value<FeedUpcoming>().title);
    }
    return out;
}

// The engine collects garbage at every allocation here, so a value the collector cannot see
// or one it scans after it went shows at once instead of once in a while: the icons of the
// rows, rebuilt whole each time the list changes, used to crash here.
TEST(UpcomingCard, LongListRebuiltWhileTheCollectorRunsAtEveryAllocation)
{
    qputenv("QV4_MM_AGGRESSIVE_GC", "1");
    const auto unset = qScopeGuard([] { qunsetenv("QV4_MM_AGGRESSIVE_GC"); });
    auto clock = std::make_shared<FakeClock>();
    clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    test::FeedScene scene(1280, 860, clock);

    // Dated plans later this month, and undated ones for the "Wishlist without a date" line.
    constexpr int dated = 40;
    for (int n = 0; n < dated; ++n)
        await(scene.db().upsertWishlistItem(plan(n, QStringLiteral("Plan %1").arg(n),
            QDate(2026, 3, 3 + n % 28).toString(Qt::ISODate))));
    for (int n = dated; n < dated + 3; ++n)
        await(scene.db().upsertWishlistItem(plan(n, QStringLiteral("Undated %1").arg(n), {})));
    ASSERT_TRUE(waitUntil(
        [&] { return upcomingTitles(scene).size() == dated; }, std::chrono::seconds(120)));
    ASSERT_TRUE(scene.shown(QStringLiteral("upcomingCard")));

    // Every write hands the card a new list; the repeater drops every row and makes them anew.
    for (int round = 1; round <= 3; ++round) {
        const QString title = QStringLiteral("Plan 7, round %1").arg(round);
        await(
            scene.db().upsertWishlistItem(plan(7, title, QDate(2026, 3, 10).toString(Qt::ISODate))),
            std::chrono::seconds(60));
        ASSERT_TRUE(waitUntil(
            [&] {
                const QStringList titles = upcomingTitles(scene);
                return titles.size() == dated && titles.contains(title);
            },
            std::chrono::seconds(120)))
            << "round " << round;
    }
}

} // namespace
} // namespace dravik
