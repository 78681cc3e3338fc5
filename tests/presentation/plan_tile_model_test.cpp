/*
 * Follows one plan tile through the life of its tag: the icon appears once the seeded tag is found
 * and goes when that tag is marked deleted, with the test waiting for the model after each step.
 */
#include "presentation/plan_tile_model.h"

#include "core/providers/providers_fixture.h"
#include "presentation/plan_variant.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

using PlanTileModelTest = test::ProvidersTest;

TEST_F(PlanTileModelTest, ShowsItsTagIconOnlyWhileTheTagExists)
{
    // Without the seeded rows the fixed tag id below would match nothing.
    await(db().seedIfEmpty());
    PlanTileModel tile(*session);
    WishlistItem w;
    w.id = QStringLiteral("p");
    w.title = QStringLiteral("Dinner");
    w.currency = QStringLiteral("RUB");
    w.tagId = QStringLiteral("7a000001-0000-4000-8000-000000000001");
    tile.setPlan(planToVariant(w));
    ASSERT_TRUE(waitUntil([&] { return tile.hasTag(); }));
    EXPECT_EQ(tile.tagIcon(), QStringLiteral("food"));
    // The plan was given no amount, so the tile shows a dash.
    EXPECT_EQ(tile.amountText(), QStringLiteral("\u2014"));

    await(db().transaction(
        [](SqlConnection& conn) { conn.execute(R"(UPDATE "tags" SET "deleted" = 1)"); },
        Table::tags));
    ASSERT_TRUE(waitUntil([&] { return !tile.hasTag(); }));
    w.tagId.reset();
    EXPECT_EQ(planTagIcon(w, {}), std::nullopt);
}

} // namespace
} // namespace dravik
