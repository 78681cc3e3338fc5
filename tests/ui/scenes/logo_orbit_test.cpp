#include "scene.h"

#include "app/tallo_app_state.h"
#include "core/theme/palette.h"

#include <QDateTime>
#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <cmath>

namespace dravik::test {
namespace {

class LogoOrbitTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::setSystemLanguages(QStringList{"en-US"}); }
    void TearDown() override { Scene::setSystemLanguages(std::nullopt); }
};

// The rail's logo (the splash has one too, hidden once the shell is in).
QObject* railOrbit(Scene& s)
{
    QObject* rail = s.find("navRail");
    return rail ? rail->findChild<QObject*>("logoOrbit") : nullptr;
}

bool ticking(Scene& s)
{
    return railOrbit(s)->property("ticking").toBool();
}

// The phase the clock gives now, as the orbit reads it.
double clockPhase()
{
    return double(QDateTime::currentMSecsSinceEpoch() % 7000) / 7000;
}

double circularDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 1 - d);
}

void setApplicationState(Qt::ApplicationState state)
{
    QWindowSystemInterface::handleApplicationStateChanged(state, true);
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

TEST_F(LogoOrbitTest, OrbitStopsWhileTheWindowCannotBeSeenAndResumesInPlace)
{
    Scene s;
    ASSERT_NE(railOrbit(s), nullptr);
    EXPECT_TRUE(ticking(s));

    struct Case {
        const char* name;
        std::function<void(QQuickWindow*)> conceal;
    };
    const Case cases[] = {
        {"hidden", [](QQuickWindow* w) { w->hide(); }},
        {"minimised", [](QQuickWindow* w) { w->showMinimized(); }},
        {"application hidden", [](QQuickWindow*) { setApplicationState(Qt::ApplicationHidden); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.conceal(s.window());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ticking(s); }));

        setApplicationState(Qt::ApplicationActive);
        s.window()->showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticking(s); }));
        // Shown again, the dots stand where the clock puts them, not where they stopped.
        const double phase = railOrbit(s)->parent()->property("phase").toDouble();
        EXPECT_LT(circularDistance(phase, clockPhase()), 0.02);
    }
}

TEST_F(LogoOrbitTest, OrbitStopsWhenTheLogoIsNotShownAndWhenSwitchedOff)
{
    Scene s;
    ASSERT_NE(railOrbit(s), nullptr);
    auto* logo = qobject_cast<QQuickItem*>(railOrbit(s))->parentItem()->parentItem();
    ASSERT_NE(logo, nullptr);
    logo->setVisible(false);
    EXPECT_FALSE(ticking(s));
    logo->setVisible(true);
    EXPECT_TRUE(ticking(s));
    logo->setProperty("animate", false);
    EXPECT_FALSE(ticking(s));
}

// A step of the orbit moves only the dots' nodes: the frame after it must show them where
// the new phase puts them, and no longer where they were.
TEST_F(LogoOrbitTest, EachStepDrawsTheDotsWhereThePhasePutsThem)
{
    Scene s;
    ASSERT_NE(railOrbit(s), nullptr);
    auto* painter = qobject_cast<QQuickItem*>(railOrbit(s)->parent());
    ASSERT_NE(painter, nullptr);
    QQuickItem* logo = painter->parentItem();
    logo->setProperty("animate", false);
    // As wide as the rail: a dot is 4 pixels wide, its centre plainly amber.
    logo->setProperty("size", 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return painter->width() == 80; }));

    const QColor amber = QColor::fromRgba(colors::amber);
    auto isAmber = [&](const QImage& shot, QPointF design) {
        // Points of the 120-unit design.
        const QPointF p
            = painter->mapToScene(design * painter->width() / 120) * shot.devicePixelRatio();
        const QColor c = shot.pixelColor(p.toPoint());
        return std::abs(c.red() - amber.red()) < 24 && std::abs(c.green() - amber.green()) < 24
            && std::abs(c.blue() - amber.blue()) < 24;
    };
    struct Case {
        double phase;
        QPointF dots[2];
        QPointF gone[2];
    };
    const Case cases[] = {
        {0.0, {{60, 6}, {60, 114}}, {{108, 60}, {12, 60}}},
        {0.25, {{108, 60}, {12, 60}}, {{60, 6}, {60, 114}}},
        {0.5, {{60, 114}, {60, 6}}, {{108, 60}, {12, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        painter->setProperty("phase", c.phase);
        const QImage shot = s.window()->grabWindow();
        for (const QPointF& dot : c.dots)
            EXPECT_TRUE(isAmber(shot, dot)) << dot.x() << "," << dot.y();
        for (const QPointF& gone : c.gone)
            EXPECT_FALSE(isAmber(shot, gone)) << gone.x() << "," << gone.y();
    }
}

} // namespace
} // namespace dravik::test
