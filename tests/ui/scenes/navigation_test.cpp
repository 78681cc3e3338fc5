#include "scene.h"

#include "app/app_session.h"
#include "presentation/navigation.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// Every destination of the build leads to a file of its feature's module that compiles: a
// wrong name in a feature's list shows here rather than as a section that stays empty.
TEST(Navigation, EveryDestinationOfTheBuildIsAFileThatCompiles)
{
    QQmlEngine engine;
    setupEngine(engine);
    const Navigation& navigation = Navigation::of(engine);
    const QMetaEnum destinations = QMetaEnum::fromType<Navigation::Destination>();
    // Walking the enum through its meta-object covers a destination added later without a change
    // here.
    for (int i = 0; i < destinations.keyCount(); ++i) {
        const auto d = Navigation::Destination(destinations.value(i));
        SCOPED_TRACE(destinations.key(i));
        const QUrl file = navigation.source(d);
        ASSERT_FALSE(file.isEmpty());
        // Loaded synchronously where possible, because isReady is read straight away.
        QQmlComponent component(&engine, file, QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    }
    // The sections are the destinations with the values 0 to 3, so reordering the enum breaks
    // this; -1 and 4 lie just outside and give an empty URL.
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(navigation.section(index), navigation.source(Navigation::Destination(index)));
    EXPECT_TRUE(navigation.section(-1).isEmpty());
    EXPECT_TRUE(navigation.section(4).isEmpty());
}

TEST(Navigation, OneRegistryPerEngineAndAStandInOutlastsWhatAFeatureProvides)
{
    QQmlEngine first;
    QQmlEngine second;
    EXPECT_EQ(&Navigation::of(first), &Navigation::of(first));
    EXPECT_NE(&Navigation::of(first), &Navigation::of(second));

    Navigation& navigation = Navigation::of(first);
    // Nothing has been provided yet: the registry stays empty until setupEngine.
    EXPECT_TRUE(navigation.source(Navigation::ImportSheet).isEmpty());
    const QUrl standIn(QStringLiteral("qrc:/stand_ins/OptionsSheet.qml"));
    navigation.standIn(Navigation::ImportSheet, standIn);
    navigation.standIn(Navigation::SearchPage, QUrl());
    setupEngine(first);
    EXPECT_EQ(navigation.source(Navigation::ImportSheet), standIn);
    EXPECT_TRUE(navigation.source(Navigation::SearchPage).isEmpty());
    EXPECT_FALSE(navigation.source(Navigation::SettingsPage).isEmpty());
    // The second engine was never set up, so filling the first must not show in it.
    EXPECT_TRUE(Navigation::of(second).source(Navigation::SettingsPage).isEmpty());
}

// Options left empty are left out, so the sheet keeps its own defaults; the rest arrive as
// given. A destination that leads nowhere opens nothing.
TEST(Navigation, ASheetGetsTheOptionsGivenAndKeepsItsDefaultsForTheEmptyOnes)
{
    Scene s;
    Navigation& navigation = Navigation::of(s.engine());
    navigation.standIn(
        Navigation::ImportSheet, QUrl(QStringLiteral("qrc:/stand_ins/OptionsSheet.qml")));
    QQuickItem* context = s.window()->contentItem();
    // The scene's constructor gave this destination an empty URL.
    EXPECT_EQ(navigation.openSheet(Navigation::AddPlanSheet, context, {}), nullptr);

    const QVariantMap options{{QStringLiteral("title"), QString()},
        {QStringLiteral("edit"), QVariant::fromValue(nullptr)},
        {QStringLiteral("day"), QStringLiteral("2026-03-18")}};
    QObject* sheet = navigation.openSheet(Navigation::ImportSheet, context, options);
    ASSERT_NE(sheet, nullptr);
    s.settle();
    QObject* content = s.find(QStringLiteral("optionsSheet"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->property("title").toString(), QStringLiteral("kept"));
    EXPECT_EQ(content->property("edit").toString(), QStringLiteral("kept"));
    EXPECT_EQ(content->property("day").toString(), QStringLiteral("2026-03-18"));
}

} // namespace
} // namespace dravik::test
