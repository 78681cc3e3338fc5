#include "core/widgets/card_shadow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dravik {
namespace {

TEST(CardShadow, NinePatchReachesThreeDeviationsPastTheCard)
{
    // Blur radius 18: sigma 18 * 0.57735 + 0.5 = 10.89, three of them 32.7.
    EXPECT_NEAR(card_shadow::sigmaForBlur(18), 10.8923, 1e-4);
    EXPECT_EQ(card_shadow::margin(18), 33);
    EXPECT_EQ(card_shadow::border(20, 18), 33 + 20 + 33);
    EXPECT_EQ(card_shadow::image(20, 18).size(), QSize(173, 173));
    EXPECT_EQ(card_shadow::margin(0), 0);
}

TEST(CardShadow, EdgeFadesSoftlyFromFullShadowToNothing)
{
    const QImage img = card_shadow::image(20, 18);
    const int mid = img.width() / 2;
    const int margin = card_shadow::margin(18);
    auto alphaAt = [&](int x, int y) { return qAlpha(img.pixel(x, y)); };

    EXPECT_GE(alphaAt(mid, mid), 254);
    EXPECT_LE(alphaAt(mid, 0), 2);
    // Down the middle from the top and across from the left: the same soft ramp, never a
    // jump (a hard edge would go from 0 to 255 in one pixel).
    for (bool across : {false, true}) {
        int previous = 0;
        for (int i = 0; i <= mid; ++i) {
            const int a = across ? alphaAt(i, mid) : alphaAt(mid, i);
            EXPECT_GE(a, previous) << i;
            EXPECT_LE(a - previous, 16) << i;
            previous = a;
        }
        const int atEdge = across ? alphaAt(margin, mid) : alphaAt(mid, margin);
        EXPECT_NEAR(atEdge, 128, 20) << "half the shadow where the card's edge is";
    }
    // Every strip of the nine-patch's middle is the same all along, so it stretches.
    for (int y = 0; y < img.height(); ++y)
        EXPECT_EQ(alphaAt(mid - 1, y), alphaAt(mid + 1, y)) << y;
}

TEST(CardShadow, ProviderServesTheImageAndRefusesOddIds)
{
    CardShadowProvider provider;
    QSize size;
    EXPECT_EQ(provider.requestImage("20/18", &size, {}).size(), QSize(173, 173));
    EXPECT_EQ(size, QSize(173, 173));
    for (const char* id :
        {"", "x/18", "20", "20/5000", "-1/18", "4/6/zz0000", "4/6/ff00", "4/6/ff0000/1"})
        EXPECT_EQ(provider.requestImage(id, &size, {}).size(), QSize(1, 1)) << id;
}

TEST(CardShadow, AGlowTakesTheColourOfItsId)
{
    CardShadowProvider provider;
    QSize size;
    const QImage glow = provider.requestImage("4/6/4db6ac", &size, {});
    ASSERT_GT(glow.width(), 1);
    const QImage black = provider.requestImage("4/6", &size, {});
    const int mid = glow.width() / 2;
    const QColor centre = glow.pixelColor(mid, mid);
    EXPECT_EQ(centre, QColor(0x4d, 0xb6, 0xac));
    // Same shape and fall-off as the black shadow: only the colour differs.
    for (int x = 0; x < glow.width(); ++x)
        EXPECT_EQ(qAlpha(glow.pixel(x, mid)), qAlpha(black.pixel(x, mid))) << x;
}

} // namespace
} // namespace dravik
