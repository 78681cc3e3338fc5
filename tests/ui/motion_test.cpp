#include "app/app_session.h"
#include "core/theme/ui_metrics.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace dravik {
namespace {

// An item whose `x2` moves as the app's items do, and that shows the engine's duration.
std::unique_ptr<QObject> mover(QQmlEngine& engine)
{
    setupEngine(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Dravik.Theme\n"
                      "Item {\n"
                      "    property int duration: Ui.medium\n"
                      "    property real x2: 0\n"
                      "    Behavior on x2 { NumberAnimation { duration: Ui.medium } }\n"
                      "}\n",
        QUrl(QStringLiteral("qrc:/motion_test.qml")));
    std::unique_ptr<QObject> root(component.create());
    EXPECT_TRUE(root) << component.errorString().toStdString();
    return root;
}

// Motion belongs to one engine: with it off, a change lands at once, while an engine beside
// it still moves; turned off after loading, the bindings follow.
TEST(Motion, IsSwitchedOffForOneEngineBeforeOrAfterItLoads)
{
    QQmlEngine still;
    QQmlEngine moving;
    setMotion(still, false);
    const std::unique_ptr<QObject> a = mover(still);
    const std::unique_ptr<QObject> b = mover(moving);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->property("duration").toInt(), 0);
    EXPECT_EQ(b->property("duration").toInt(), metrics::mediumMs);

    a->setProperty("x2", 100);
    b->setProperty("x2", 100);
    EXPECT_EQ(a->property("x2").toDouble(), 100) << "no motion: the end at once";
    EXPECT_LT(b->property("x2").toDouble(), 100) << "motion: on its way";

    setMotion(moving, false);
    EXPECT_EQ(b->property("duration").toInt(), 0);
    setMotion(still, true);
    EXPECT_EQ(a->property("duration").toInt(), metrics::mediumMs);
}

} // namespace
} // namespace dravik
