// With 2 000 plans and 100 000 expenses in the store, the shell showing the plans section:
// - from Enter in the add-plan sheet to the first frame drawn with the new tile in its
//   section;
// - from Save in the purchase sheet to the feed's month list holding the expense and the
//   next frame drawn.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_plans

#include "bench_support.h"
#include "features/plans/wishlist_model.h"

#include <vector>

namespace dravik {
namespace {

constexpr int kExpenses = 100000;
constexpr int kPlans = 2000;
constexpr int kDays = 1500; // spread over about four years back from today

using namespace bench;

void fill(AppDatabase& db)
{
    const QDate today = QDate::currentDate();
    const std::int64_t now = db.nowMs();
    auto rows = [today, now](SqlConnection& c) {
        insertExpenses(c, kExpenses, kDays, now);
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

// The store filled, and the shell (which hosts the sheets) showing the plans section.
struct Scene : ShellScene {
    WishlistModel* plans = nullptr;

    Scene()
        : ShellScene(fill, 1280, 900)
    {
        if (!error.isEmpty())
            return;
        if (!QTest::qWaitForWindowActive(window)) {
            error = QStringLiteral("the window did not show up");
            return;
        }
        QObject* plansScreen = showSection(Qt::Key_3, QStringLiteral("wishlistScreen"));
        if (!plansScreen) {
            error = QStringLiteral("the plans section did not show up");
            return;
        }
        plans = qobject_cast<WishlistModel*>(plansScreen->property("model").value<QObject*>());
        if (!plans || !spinUntil([&] { return plans->openCount() > 0; }, 120000)) {
            error = QStringLiteral("the lists did not fill");
            return;
        }
        QTest::qWait(1500);
    }

    bool waitForSheetsClosed()
    {
        return spinUntil([&] { return findNamed(window, QStringLiteral("appSheet")) == nullptr; });
    }
};

void report(benchmark::State& state, std::vector<double> samples, std::vector<double> model)
{
    reportMedian(state, std::move(samples));
    reportMedian(state, std::move(model), "model_", false);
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
    return dravik::bench::benchMain(argc, argv);
}
