#include "scene.h"

#include "app/tallo_app_state.h"

#include <QDateTime>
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

} // namespace
} // namespace dravik::test
