// The search page in a real Qt Quick scene (offscreen, software renderer) over 100 000 and
// 1 000 000 expenses: from the keystroke that puts the query in the field (typed as one key
// event from an empty field, as a paste or an input method's commit is) to the first frame
// showing its first finds, to the frame showing the complete result and total, and how long
// a quick-add Enter (its store write) made as the first finds are drawn waits for the store.
// The first search of a run, typed as the page opens (before what it compares is in memory),
// is timed apart.
//
//   cmake --preset bench && cmake --build build/bench --target bench_search
//   build/bench/bench/search/bench_search --benchmark_filter=BM_SearchDrawn

#include "bench_support.h"
#include "quick_add_row.h"
#include "search_fill.h"

#include "features/search/search_model.h"

#include <QKeyEvent>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace dravik {
namespace {

using namespace bench;

// The search page in a window of its own over a session of a temporary folder and a store
// of `rows` expenses, as the shell pushes it.
struct SearchScene : ShellScene {
    SearchModel* model = nullptr;
    QQuickItem* field = nullptr;
    double coldMs = 0;

    explicit SearchScene(int rows)
        : ShellScene(
            [rows](AppDatabase& store) {
                runVoid(store.transaction([rows](SqlConnection& c) { fillSearchRows(c, rows); },
                    TableSet(Table::expenses)));
            },
            R"(
import QtQuick
import Dravik.Search
Window { visible: true; width: 1280; height: 860; SearchPage { anchors.fill: parent } }
)")
    {
        if (!error.isEmpty())
            return;
        // The page opens and reads the store into memory; the first search comes at once.
        QElapsedTimer t;
        t.start();
        spinUntil([&] {
            return (field = qobject_cast<QQuickItem*>(findNamed(window, "searchField", true)))
                != nullptr;
        });
        QObject* page = findNamed(window, QStringLiteral("searchPage"));
        model = page ? page->findChild<SearchModel*>() : nullptr;
        if (!field || !model) {
            error = QStringLiteral("the search page did not show");
            return;
        }
        spinUntil([&] { return field->hasActiveFocus(); });
        type(QStringLiteral("стомат"));
        if (!spinUntil([&] { return model->complete(); }, 600000)) {
            error = QStringLiteral("the first search did not complete");
            return;
        }
        waitForFrame();
        coldMs = t.nsecsElapsed() / 1e6;
        clear();
    }
    // One key event carrying `text`, to the field that has the focus.
    void type(const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }

    void clear()
    {
        field->setProperty("text", QString());
        model->setCurrency(QString());
        spinUntil([&] { return model->state() == QLatin1String("empty"); });
        waitForFrame();
        QTest::qWait(50);
    }
};

// Kept from one benchmark to the next, and closed before the application.
std::map<int, std::unique_ptr<SearchScene>>& scenes()
{
    static std::map<int, std::unique_ptr<SearchScene>> made;
    return made;
}

SearchScene* sceneWith(int rows)
{
    auto& scene = scenes()[rows];
    if (!scene)
        scene = std::make_unique<SearchScene>(rows);
    else if (scene->error.isEmpty()) {
        // Another scene's window may have taken the keyboard meanwhile.
        scene->window->requestActivate();
        // Offscreen windows need not report activation; the focus wait below is what counts.
        (void)QTest::qWaitForWindowActive(scene->window);
        scene->field->forceActiveFocus();
        spinUntil([&] { return scene->field->hasActiveFocus(); });
    }
    return scene.get();
}

// Arg 0: rows; arg 1: 0 a rare word ("стомат", a fortieth of the rows), 1 a common one typed
// with ё for е ("ёлоч", a tenth), 2 a filter alone (the dollar chip, a fifth).
void BM_SearchDrawn(benchmark::State& state)
{
    SearchScene* scene = sceneWith(int(state.range(0)));
    if (!scene->error.isEmpty()) {
        state.SkipWithError(scene->error.toStdString().c_str());
        return;
    }
    std::vector<double> drawn;
    std::vector<double> complete;
    std::vector<double> writes;
    int frames = 0;
    int found = 0;
    std::int64_t amount = 0;
    const auto start = [&] {
        if (state.range(1) == 2)
            scene->model->setCurrency(QStringLiteral("USD"));
        else
            scene->type(state.range(1) == 0 ? QStringLiteral("стомат") : QStringLiteral("ёлоч"));
        return spinUntil([&] { return scene->model->foundCount() > 0; });
    };
    for (auto _ : state) {
        const int before = scene->frames;
        QElapsedTimer t;
        t.start();
        if (!start()) {
            state.SkipWithError("Nothing was found");
            break;
        }
        scene->waitForFrame();
        drawn.push_back(t.nsecsElapsed() / 1e6);
        if (!spinUntil([&] { return scene->model->complete(); }, 600000)) {
            state.SkipWithError("The search did not complete");
            break;
        }
        scene->waitForFrame();
        complete.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(complete.back() / 1000);
        frames = scene->frames - before;
        found = scene->model->foundCount();
        scene->clear();

        // Again, with Enter in the quick-add sheet as the first finds show: the write it makes
        // waits for the slice the worker is on.
        start();
        const ExpensesCompanion c = quickAddRow(QStringLiteral("bench-enter"), ++amount);
        QElapsedTimer w;
        w.start();
        bool written = false;
        double waited = 0;
        auto write = [&]() -> QCoro::Task<> {
            auto u = scene->db->upsertExpense(c);
            co_await u;
            waited = w.nsecsElapsed() / 1e6;
            written = true;
        };
        auto writing = write();
        spinUntil([&] { return written; });
        writes.push_back(waited);
        spinUntil([&] { return scene->model->complete(); }, 600000);
        scene->clear();
    }
    reportMedian(state, drawn, "drawn_", false);
    reportMedian(state, complete, "complete_", false);
    reportMedian(state, writes, "enter_wait_");
    state.counters["found"] = found;
    state.counters["first_search_ms"] = scene->coldMs;
    state.counters["frames"] = frames;
}

BENCHMARK(BM_SearchDrawn)
    ->ArgNames({"rows", "query"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

} // namespace

void dropScenes()
{
    scenes().clear();
}

} // namespace dravik

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QUICK_BACKEND").isEmpty())
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dravik::dropScenes();
    return 0;
}
