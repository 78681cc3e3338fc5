// From Enter in the quick-add sheet to the first frame drawn with the new row in the home
// feed, with 100 000 expenses over about four years (about 2 000 in the month on show) and
// 1 000 000 over ten (about 4 500 in the month, 270 a day).
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_feed

#include "bench_support.h"
#include "features/expenses/home_model.h"

#include <vector>

namespace dravik {
namespace {

using namespace bench;

void BM_EnterToRowDrawn(benchmark::State& state)
{
    const int expenses = int(state.range(0));
    const int days = int(state.range(1)); // spread over this many days back from today
    auto fill = [expenses, days](AppDatabase& db) {
        const std::int64_t now = db.nowMs();
        runVoid(db.transaction(
            [now, expenses, days](SqlConnection& c) { insertExpenses(c, expenses, days, now); },
            TableSet(Table::expenses)));
    };
    ShellScene scene(fill, 800, 900);
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
        return;
    }
    QQuickWindow* window = scene.window;
    QObject* home = nullptr;
    QObject* model = nullptr;
    if (!spinUntil(
            [&] { return (home = findNamed(window, QStringLiteral("homeScreen"))) != nullptr; })
        || !(model = home->property("model").value<QObject*>())
        || !spinUntil([&] { return qobject_cast<HomeModel*>(model)->dayModel()->count() > 0; })) {
        state.SkipWithError("The feed did not show up");
        return;
    }
    QTest::qWait(1000);

    int changes = 0;
    auto* homeModel = qobject_cast<HomeModel*>(model);
    QObject::connect(homeModel, &HomeModel::changed, window, [&changes] { ++changes; });
    // The rows of the newest day card: the rounds write to today, so it is today's.
    auto todayRows = [homeModel] {
        FeedRowsModel* rows = homeModel->dayModel()->rowsAt(0);
        return rows ? rows->rowCount() : 0;
    };

    std::vector<double> samples;
    std::vector<double> modelSamples; // Enter to the feed's model holding the new row
    for (auto _ : state) {
        // A closed sheet leaves the focus on the window's root item, outside the shell whose
        // shortcut opens the sheet: put it back, as a click into the window would.
        if (auto* shell = qobject_cast<QQuickItem*>(findNamed(window, QStringLiteral("appShell"))))
            shell->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        const bool opened = spinUntil([&] {
            QObject* amount = findNamed(window, QStringLiteral("amountField"));
            return amount && amount->property("activeFocus").toBool();
        });
        if (!opened) {
            state.SkipWithError("Ctrl+N did not open the quick-add sheet");
            break;
        }
        for (char ch : {'2', '5', '0'})
            QTest::keyClick(window, ch);
        QTest::qWait(50);

        const int changesBefore = changes;
        const int rowsBefore = todayRows();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(window, Qt::Key_Return);
        // A refresh may come before the one that holds the new row: wait for the row.
        if (!spinUntil([&] { return changes > changesBefore && todayRows() > rowsBefore; })) {
            state.SkipWithError("The feed did not show the new row after Enter");
            break;
        }
        modelSamples.push_back(t.nsecsElapsed() / 1e6);
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);

        // Let the sheet finish closing before the next round.
        spinUntil([&] { return findNamed(window, QStringLiteral("appSheet")) == nullptr; });
        QTest::qWait(50);
    }
    reportMedian(state, samples);
    reportMedian(state, modelSamples, "model_", false);
    state.counters["rows_today"] = todayRows();
}
BENCHMARK(BM_EnterToRowDrawn)
    ->ArgNames({"rows", "days"})
    ->Args({100'000, 1500})
    ->Args({1'000'000, 3650})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    return dravik::bench::benchMain(argc, argv);
}
