// The calendar with 100 000 expenses (about two thousand in a month) and 50 regular payments
// in the store: from an arrow press to the first frame with the new month's grid filled,
// and from a tap on a day to the first frame with its card.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_calendar

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "features/calendar/calendar_model.h"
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
#include <memory>
#include <vector>

namespace dravik {
namespace {

constexpr int kExpenses = 100000;
constexpr int kPayments = 50;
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
    runVoid(db.transaction(
        [today, now](SqlConnection& c) {
            auto& insert = c.cached(
                R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
                R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
                R"( VALUES (?, ?, '', ?, ?, NULL, ?, ?, ?, 0, 0))");
            for (int i = 0; i < kExpenses + kPayments; ++i) {
                const bool rule = i >= kExpenses;
                insert.reset();
                insert.bindAll(QStringLiteral("bench-%1").arg(i),
                    QStringLiteral("Expense %1").arg(i % 40), std::int64_t(100 + (i * 37) % 90000),
                    QString(i % 5 ? "RUB" : "USD"),
                    Dates::key(today.addDays(rule ? -(i % 300) : -(i % kDays))),
                    QString(rule ? (i % 3 ? "monthly" : "weekly") : "none"),
                    std::int64_t(now - i));
                insert.execute();
            }
        },
        TableSet(Table::expenses)));
}

QObject* findNamed(QObject* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QObject* child : root->children())
        if (QObject* f = findNamed(child, name))
            return f;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != root)
                if (QObject* f = findNamed(child, name))
                    return f;
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
}

// The shell over a filled store at the calendar, side by side.
class Scene {
public:
    Scene()
        : session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
              std::make_shared<MemoryCredentialStore>(), dir.path()})
    {
        db = session.container().read(dbProvider);
        runVoid(db->seedIfEmpty());
        fill(*db);
        engine = std::make_unique<QQmlApplicationEngine>();
        session.attach(*engine);
        setupEngine(*engine);
        QQmlComponent component(engine.get());
        component.setData(R"(
import QtQuick
import Dravik
Window { visible: true; width: 1280; height: 860; AppShell { anchors.fill: parent } }
)",
            QUrl(QStringLiteral("qrc:/bench.qml")));
        window = qobject_cast<QQuickWindow*>(component.create());
        if (!window) {
            error = component.errorString().toStdString();
            return;
        }
        if (!QTest::qWaitForWindowExposed(window)) {
            error = "the window was never exposed";
            return;
        }
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QObject* screen = nullptr;
        if (!spinUntil([&] {
                return (screen = findNamed(window, QStringLiteral("calendarScreen"))) != nullptr;
            })) {
            error = "the calendar did not show up";
            return;
        }
        model = qobject_cast<CalendarModel*>(screen->property("model").value<QObject*>());
        // Each press comes long after the last, as far as the month changes' limit knows.
        model->setMonotonicClock([this] { return monotonicMs; });
        if (!spinUntil([&] { return monthFilled(); })) {
            error = "the month did not fill";
            return;
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++frames; });
        QTest::qWait(1000);
    }
    ~Scene()
    {
        delete window;
        engine.reset();
        db.reset();
    }

    // Day 1 of the month on show has its expenses: every day up to today has some.
    bool monthFilled() const
    {
        for (const QVariant& cell : model->cells()) {
            const QVariantMap c = cell.toMap();
            if (c.value(QStringLiteral("day")).toInt() == 1)
                return c.value(QStringLiteral("hasContent")).toBool();
        }
        return false;
    }
    // Runs until the next frame is on screen.
    void nextFrame()
    {
        const int before = frames;
        spinUntil([&] { return frames > before; });
    }

    QTemporaryDir dir;
    Session session;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    CalendarModel* model = nullptr;
    std::int64_t monotonicMs = 0;
    int frames = 0;
    std::string error;
};

void report(benchmark::State& state, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return;
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["max_ms"] = samples.back();
}

void BM_ArrowToMonthDrawn(benchmark::State& state)
{
    Scene scene;
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    std::vector<double> samples;
    // Where the time goes: to the new month's days, to its sums.
    std::vector<double> keyed;
    std::vector<double> filled;
    bool back = true;
    for (auto _ : state) {
        scene.monotonicMs += 1000;
        // Back a month and forward again, both within the filled years.
        auto* arrow = qobject_cast<QQuickItem*>(findNamed(scene.window,
            back ? QStringLiteral("previousMonthButton") : QStringLiteral("nextMonthButton")));
        const QString before = scene.model->monthKey();
        QElapsedTimer t;
        t.start();
        click(scene.window, arrow);
        if (!spinUntil([&] { return scene.model->monthKey() != before; })) {
            state.SkipWithError("The month did not change");
            break;
        }
        keyed.push_back(t.nsecsElapsed() / 1e6);
        if (!spinUntil([&] { return scene.monthFilled(); })) {
            state.SkipWithError("The new month did not fill");
            break;
        }
        filled.push_back(t.nsecsElapsed() / 1e6);
        scene.nextFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        back = !back;
        // Let the month transition finish before the next round.
        QTest::qWait(400);
    }
    report(state, samples);
    std::sort(keyed.begin(), keyed.end());
    std::sort(filled.begin(), filled.end());
    if (!keyed.empty())
        state.counters["days_ms"] = keyed[keyed.size() / 2];
    if (!filled.empty())
        state.counters["sums_ms"] = filled[filled.size() / 2];
}
BENCHMARK(BM_ArrowToMonthDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_DayTapToCardDrawn(benchmark::State& state)
{
    Scene scene;
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // Back to a month that is filled to its end.
    scene.model->previousMonth();
    spinUntil([&] { return scene.monthFilled(); });
    QTest::qWait(500);
    const QDate month = QDate::fromString(scene.model->monthKey(), Qt::ISODate);
    std::vector<double> samples;
    int round = 0;
    int tiles = 0;
    for (auto _ : state) {
        const QString key = month.addDays(3 + (round++ % 20)).toString(Qt::ISODate);
        auto* cell = qobject_cast<QQuickItem*>(findNamed(scene.window, QStringLiteral("cell-") + key));
        if (!cell) {
            state.SkipWithError("No cell for the day");
            break;
        }
        QElapsedTimer t;
        t.start();
        click(scene.window, cell);
        if (!spinUntil([&] { return scene.model->selectedDay() == key; })) {
            state.SkipWithError("The day was not selected");
            break;
        }
        scene.nextFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        tiles = int(scene.model->dayExpenses().size());
        QTest::qWait(400);
    }
    report(state, samples);
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_DayTapToCardDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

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
