// From Enter in the quick-add sheet to the first frame drawn with the new row in the home
// feed, with 100 000 expenses in the store (about 2 000 in the month on show).
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_feed

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "features/expenses/home_model.h"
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

template <typename T> T run(QCoro::Task<T> task)
{
    std::optional<T> out;
    auto runner = [&out](QCoro::Task<T> t) -> QCoro::Task<> { out.emplace(co_await std::move(t)); };
    auto r = runner(std::move(task));
    spinUntil([&] { return out.has_value(); }, 600000);
    return std::move(*out);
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
                R"( VALUES (?, ?, '', ?, ?, NULL, ?, 'none', ?, 0, 0))");
            for (int i = 0; i < kExpenses; ++i) {
                insert.reset();
                insert.bindAll(QStringLiteral("bench-%1").arg(i),
                    QStringLiteral("Expense %1").arg(i % 40), std::int64_t(100 + (i * 37) % 90000),
                    QString(i % 5 ? "RUB" : "USD"), Dates::key(today.addDays(-(i % kDays))),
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

void BM_EnterToRowDrawn(benchmark::State& state)
{
    QTemporaryDir dir;
    Session session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
        std::make_shared<MemoryCredentialStore>(), dir.path()});
    auto db = session.container().read(dbProvider);
    runVoid(db->seedIfEmpty());
    fill(*db);

    auto engine = std::make_unique<QQmlApplicationEngine>();
    session.attach(*engine);
    setupEngine(*engine);
    QQmlComponent component(engine.get());
    component.setData(R"(
import QtQuick
import Dravik
Window { visible: true; width: 800; height: 900; AppShell { anchors.fill: parent } }
)",
        QUrl(QStringLiteral("qrc:/bench.qml")));
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    QObject* home = nullptr;
    QObject* model = nullptr;
    if (!QTest::qWaitForWindowExposed(window) || !spinUntil([&] {
            return (home = findNamed(window, QStringLiteral("homeScreen"))) != nullptr;
        })
        || !(model = home->property("model").value<QObject*>())
        || !spinUntil([&] { return qobject_cast<HomeModel*>(model)->dayModel()->count() > 0; })) {
        state.SkipWithError("The feed did not show up");
        delete window;
        return;
    }
    QTest::qWait(1000);

    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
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
        const int framesAfterChange = frames;
        spinUntil([&] { return frames > framesAfterChange; });
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);

        // Let the sheet finish closing before the next round.
        spinUntil([&] { return findNamed(window, QStringLiteral("appSheet")) == nullptr; });
        QTest::qWait(50);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["max_ms"] = samples.back();
        std::sort(modelSamples.begin(), modelSamples.end());
        state.counters["model_median_ms"] = modelSamples[modelSamples.size() / 2];
    }
    state.counters["rows_today"] = todayRows();

    delete window;
    engine.reset();
    db.reset();
}
BENCHMARK(BM_EnterToRowDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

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
