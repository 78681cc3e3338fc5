// With 2 000 plans and 100 000 expenses in the store, the shell showing the plans section:
// - from Enter in the add-plan sheet to the first frame drawn with the new tile in its
//   section;
// - from Save in the purchase sheet to the feed's month list holding the expense and the
//   next frame drawn.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_plans

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "features/plans/wishlist_model.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace dravik {
namespace {

constexpr int kExpenses = 100000;
constexpr int kPlans = 2000;
constexpr int kDays = 1500; // spread over about four years back from today

template <typename Pred> bool spinUntil(Pred pred, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void runVoid(QCoro::Task<> task)
{
    bool done = false;
    auto runner = [&done](QCoro::Task<> t) -> QCoro::Task<> {
        co_await std::move(t);
        done = true;
    };
    auto r = runner(std::move(task));
    spinUntil([&] { return done; }, 600000);
}

void fill(AppDatabase& db)
{
    const QDate today = QDate::currentDate();
    const std::int64_t now = db.nowMs();
    auto rows = [today, now](SqlConnection& c) {
        auto& expense = c.cached(
            R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
            R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
            R"( VALUES (?, ?, '', ?, ?, NULL, ?, 'none', ?, 0, 0))");
        for (int i = 0; i < kExpenses; ++i) {
            expense.reset();
            expense.bindAll(QStringLiteral("bench-%1").arg(i),
                QStringLiteral("Expense %1").arg(i % 40), std::int64_t(100 + (i * 37) % 90000),
                QString(i % 5 ? "RUB" : "USD"), Dates::key(today.addDays(-(i % kDays))),
                std::int64_t(now - i));
            expense.execute();
        }
        // A fifth of the plans bought, the rest over the three priorities, a third dated.
        auto& plan = c.cached(
            R"(INSERT INTO "wishlist_items" ("id", "title", "note", "amount_minor", "currency",)"
            R"( "priority", "tag_id", "planned_on", "purchased", "updated_at_ms", "deleted",)"
            R"( "pending") VALUES (?, ?, '', ?, ?, ?, NULL, ?, ?, ?, 0, 0))");
        for (int i = 0; i < kPlans; ++i) {
            plan.reset();
            const std::optional<QString> day = i % 3 == 0
                ? std::optional<QString>(Dates::key(today.addDays(i % 200)))
                : std::nullopt;
            plan.bindAll(QStringLiteral("plan-%1").arg(i), QStringLiteral("Plan %1").arg(i),
                std::int64_t(i % 4 == 0 ? 0 : 1000 + (i * 53) % 500000),
                QString(i % 7 ? "RUB" : "USD"), std::int64_t(1 + i % 3), day,
                std::int64_t(i % 5 == 0 ? 1 : 0), std::int64_t(now - i));
            plan.execute();
        }
    };
    runVoid(db.transaction(std::move(rows), TableSet(Table::expenses) | Table::wishlistItems));
}

QObject* findNamed(QObject* root, const QString& name, bool shownOnly = false)
{
    auto* item = qobject_cast<QQuickItem*>(root);
    if (root->objectName() == name && (!shownOnly || (item && item->isVisible())))
        return root;
    for (QObject* child : root->children())
        if (QObject* f = findNamed(child, name, shownOnly))
            return f;
    if (item)
        for (QQuickItem* child : item->childItems())
            if (child->parent() != root)
                if (QObject* f = findNamed(child, name, shownOnly))
                    return f;
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
}

// The store filled, and the shell (which hosts the sheets) showing the plans section.
struct Scene {
    QTemporaryDir dir;
    std::unique_ptr<Session> session;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    WishlistModel* plans = nullptr;
    int frames = 0;
    QString error;

    Scene()
    {
        session = std::make_unique<Session>(SessionServices{std::make_shared<SystemClock>(),
            std::make_shared<FakePreferences>(), std::make_shared<MemoryCredentialStore>(),
            dir.path()});
        db = session->container().read(dbProvider);
        runVoid(db->seedIfEmpty());
        fill(*db);
        engine = std::make_unique<QQmlApplicationEngine>();
        session->attach(*engine);
        setupEngine(*engine);
        QQmlComponent component(engine.get());
        component.setData(R"(
import QtQuick
import Dravik
Window { visible: true; width: 1280; height: 900; AppShell { anchors.fill: parent } }
)",
            QUrl(QStringLiteral("qrc:/bench.qml")));
        window = qobject_cast<QQuickWindow*>(component.create());
        if (!window) {
            error = component.errorString();
            return;
        }
        QObject* plansScreen = nullptr;
        window->requestActivate();
        if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window)) {
            error = QStringLiteral("the window did not show up");
            return;
        }
        QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
        if (!spinUntil([&] {
                plansScreen = findNamed(window, QStringLiteral("wishlistScreen"));
                return plansScreen != nullptr;
            })) {
            error = QStringLiteral("the plans section did not show up");
            return;
        }
        plans = qobject_cast<WishlistModel*>(plansScreen->property("model").value<QObject*>());
        if (!plans || !spinUntil([&] { return plans->openCount() > 0; }, 120000)) {
            error = QStringLiteral("the lists did not fill");
            return;
        }
        QTest::qWait(1500);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++frames; });
    }
    ~Scene()
    {
        delete window;
        engine.reset();
        db.reset();
        session.reset();
    }

    bool waitForSheetsClosed()
    {
        return spinUntil([&] { return findNamed(window, QStringLiteral("appSheet")) == nullptr; });
    }
    // Waits for the first frame after the moment of the call.
    void waitForFrame()
    {
        const int before = frames;
        spinUntil([&] { return frames > before; });
    }
};

void report(benchmark::State& state, std::vector<double> samples, std::vector<double> model)
{
    std::sort(samples.begin(), samples.end());
    std::sort(model.begin(), model.end());
    if (samples.empty())
        return;
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["max_ms"] = samples.back();
    state.counters["model_median_ms"] = model[model.size() / 2];
}

void BM_EnterToPlanTileDrawn(benchmark::State& state)
{
    Scene scene;
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
        return;
    }
    PlanRowsModel* section = scene.plans->shouldModel();
    std::vector<double> samples;
    std::vector<double> modelSamples;
    int round = 0;
    for (auto _ : state) {
        auto* button = qobject_cast<QQuickItem*>(findNamed(scene.window, "addPlanButton"));
        click(scene.window, button);
        QQuickItem* title = nullptr;
        if (!spinUntil([&] {
                title = qobject_cast<QQuickItem*>(findNamed(scene.window, "planTitleField"));
                return title != nullptr;
            })) {
            state.SkipWithError("the add-plan sheet did not open");
            break;
        }
        QTest::qWait(350); // the sheet's entry
        title->forceActiveFocus();
        for (QChar ch : QStringLiteral("Bench %1").arg(++round))
            QTest::keyClick(scene.window, ch.toLatin1());
        QTest::qWait(50);

        const int before = section->count();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(scene.window, Qt::Key_Return);
        // The new plan (priority 2) is first in its section: its delegate exists once the
        // model has the row.
        if (!spinUntil([&] { return section->count() > before; })) {
            state.SkipWithError("no tile after Enter");
            break;
        }
        modelSamples.push_back(t.nsecsElapsed() / 1e6);
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        scene.waitForSheetsClosed();
        QTest::qWait(50);
    }
    report(state, samples, modelSamples);
    state.counters["plans_in_section"] = section->count();
}
BENCHMARK(BM_EnterToPlanTileDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_PurchaseSaveToExpenseDrawn(benchmark::State& state)
{
    Scene scene;
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
        return;
    }
    // The feed's list of the month, which its day cards are drawn from.
    auto todayRows = [&scene] {
        return scene.session->container().read(monthExpensesProvider).valueOr({}).size();
    };
    std::vector<double> samples;
    std::vector<double> modelSamples;
    for (auto _ : state) {
        // The first open plan's circle, at the top of the list.
        auto* circle = qobject_cast<QQuickItem*>(findNamed(scene.window, "checkCircle", true));
        if (!circle) {
            state.SkipWithError("no open plan");
            break;
        }
        QMetaObject::invokeMethod(circle, "clicked");
        QQuickItem* save = nullptr;
        if (!spinUntil([&] {
                save = qobject_cast<QQuickItem*>(findNamed(scene.window, "purchaseSaveButton"));
                return save && save->isVisible() && save->width() > 0;
            })) {
            state.SkipWithError("the purchase sheet did not open");
            break;
        }
        QQuickItem* amount
            = qobject_cast<QQuickItem*>(findNamed(scene.window, "purchaseAmountField"));
        amount->forceActiveFocus();
        for (char ch : {'9', '5', '0'})
            QTest::keyClick(scene.window, ch);
        QTest::qWait(350); // the sheet's entry

        const qsizetype before = todayRows();
        QElapsedTimer t;
        t.start();
        click(scene.window, save);
        if (!spinUntil([&] { return todayRows() > before; })) {
            state.SkipWithError("no expense in the feed after Save");
            break;
        }
        modelSamples.push_back(t.nsecsElapsed() / 1e6);
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        scene.waitForSheetsClosed();
        QTest::qWait(50);
    }
    report(state, samples, modelSamples);
    state.counters["rows_in_month"] = double(todayRows());
}
BENCHMARK(BM_PurchaseSaveToExpenseDrawn)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QUICK_BACKEND").isEmpty())
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
