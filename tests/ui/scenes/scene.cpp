#include "scene.h"

#include "core/providers/language_nodes.h"
#include "core/providers/store_nodes.h"
#include "core/theme/ui_metrics.h"
#include "presentation/navigation.h"
#include "support/settle.h"

#include <QTest>

#include <gtest/gtest.h>

namespace dravik::test {

namespace {
// Searches depth first: the object itself, its QObject children, then its visual children. Both
// trees are needed because an item's visual parent need not be its QObject parent. With duplicate
// names the first hit in this order wins.
QObject* findIn(QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QObject* child : root->children()) {
        if (QObject* hit = findIn(child, name))
            return hit;
    }
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* hit = findIn(child, name))
                return hit;
        }
    }
    return nullptr;
}
// Empty means no override at all, which differs from an override with an empty list.
std::optional<QStringList>& systemLanguages()
{
    static std::optional<QStringList> languages;
    return languages;
}

void standInForTheScreens(Navigation& navigation)
{
    const auto standIn = [](const char* name) {
        return QUrl(QStringLiteral("qrc:/stand_ins/") + QLatin1String(name));
    };
    const QUrl section = standIn("SectionStandIn.qml");
    for (const auto d : {Navigation::FeedSection, Navigation::CalendarSection,
             Navigation::PlansSection, Navigation::StatsSection})
        navigation.standIn(d, section);
    navigation.standIn(Navigation::SettingsPage, standIn("PageStandIn.qml"));
    navigation.standIn(Navigation::SignInScreen, standIn("SignInStandIn.qml"));
    navigation.standIn(Navigation::QuickAddSheet, standIn("QuickAddStandIn.qml"));
    // These lead nowhere: opening one gives null instead of a sheet.
    for (const auto d : {Navigation::SearchPage, Navigation::UpdateBanner, Navigation::AddPlanSheet,
             Navigation::PurchaseSheet, Navigation::ImportSheet})
        navigation.standIn(d, QUrl());
}
} // namespace

void Scene::setSystemLanguages(std::optional<QStringList> languages)
{
    systemLanguages() = std::move(languages);
}

Scene::Scene(Entry entry, std::optional<QString> locale, QSize size, Runs runs)
{
    // Stored before the session exists, so it is there from the session's first read.
    if (locale)
        services_.preferences->values.insert(QStringLiteral("app.locale"), *locale);
    std::vector<Override> overrides{fixedEntry(entry, hold_),
        recordingMaterializer(calls_, runs, materializerHold_), recordingSync(calls_)};
    if (systemLanguages())
        overrides.push_back(systemLanguagesProvider.overrideWithValue(*systemLanguages()));
    session_ = std::make_unique<AppSession>(services_.services(), std::move(overrides));
    engine_ = std::make_unique<QQmlApplicationEngine>();
    setMotion(*engine_, false);
    standInForTheScreens(Navigation::of(*engine_));
    // ASSERT macros return and so cannot be used in a constructor. A failed load is recorded,
    // window_ stays null and find() then returns null.
    EXPECT_TRUE(session_->load(*engine_));
    if (!engine_->rootObjects().isEmpty())
        window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    EXPECT_NE(window_, nullptr);
    if (window_) {
        window_->resize(size);
        window_->requestActivate();
        (void)QTest::qWaitForWindowExposed(window_);
        (void)QTest::qWaitForWindowActive(window_);
        // The application loads after the window's first frame.
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return find(QStringLiteral("talloApp")) != nullptr; }));
    }
    settle();
}

Scene::~Scene()
{
    // The latches open first, so that nothing is left waiting on them during teardown. The engine
    // goes before the session because its QML objects use the session; window_ dies with the
    // engine.
    hold_->open();
    materializerHold_->open();
    engine_.reset();
    session_.reset();
}

AppDatabase& Scene::db()
{
    return *container().read(dbProvider);
}

QObject* Scene::find(const QString& name) const
{
    if (!window_)
        return nullptr;
    if (QObject* hit = findIn(window_, name))
        return hit;
    // A window is not an item, so visual children are reached from its content item.
    return findIn(window_->contentItem(), name);
}

QQuickItem* Scene::item(const QString& name) const
{
    return qobject_cast<QQuickItem*>(find(name));
}

bool Scene::shows(const QString& name) const
{
    QQuickItem* i = item(name);
    // isVisible is also false when an ancestor is hidden.
    return i && i->isVisible();
}

void Scene::resize(int width, int height)
{
    window_->resize(width, height);
    settle();
}

void Scene::settle()
{
    test::settle(db());
}

} // namespace dravik::test
