// From a press on a month arrow of the statistics section to the first frame drawn with the
// new month's cards, with 100 000 expenses in the store (about 2 000 in each month shown),
// spread over the six default tags and both currencies. BM_MonthQuery times the month's query
// alone, the store's part of it.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_stats

#include "app/app_session.h"
#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "features/stats/stats_model.h"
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

void fill(AppDatabase& db, const QStringList& tags)
{
    const QDate today = QDate::currentDate();
    const std::int64_t now = db.nowMs();
    auto job = [today, now, tags](SqlConnection& c) {
        auto& insert = c.cached(
            R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
            R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
            R"( VALUES (?, ?, '', ?, ?, ?, ?, 'none', ?, 0, 0))");
        for (int i = 0; i < kExpenses; ++i) {
            insert.reset();
            // Every seventh without a tag.
            const std::optional<QString> tag
                = i % 7 ? std::optional<QString>(tags.at(i % tags.size())) : std::nullopt;
            insert.bindAll(QStringLiteral("bench-%1").arg(i),
                QStringLiteral("Expense %1").arg(i % 40), std::int64_t(100 + (i * 37) % 90000),
                QString(i % 5 ? "RUB" : "USD"), tag, Dates::key(today.addDays(-(i % kDays))),
                std::int64_t(now - i));
            insert.execute();
        }
    };
    runVoid(db.transaction(std::move(job), TableSet(Table::expenses)));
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

void BM_ChevronToCardsDrawn(benchmark::State& state)
{
    QTemporaryDir dir;
    Session session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
        std::make_shared<MemoryCredentialStore>(), dir.path()});
    auto db = session.container().read(dbProvider);
    runVoid(db->seedIfEmpty());
    QStringList tags;
    for (const Tag& t : run(db->pendingTags()))
        tags << t.id;
    fill(*db, tags);

    auto engine = std::make_unique<QQmlApplicationEngine>();
    session.attach(*engine);
    setupEngine(*engine);
    QQmlComponent component(engine.get());
    component.setData(R"(
import QtQuick
import Dravik
Window { visible: true; width: 1280; height: 860; AppShell { anchors.fill: parent } }
)",
        QUrl(QStringLiteral("qrc:/bench.qml")));
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    if (!QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("The window was never exposed");
        delete window;
        return;
    }
    QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
    QObject* screen = nullptr;
    StatsModel* model = nullptr;
    if (!spinUntil([&] {
            return (screen = findNamed(window, QStringLiteral("statsScreen"))) != nullptr;
        })
        || !(model = qobject_cast<StatsModel*>(screen->property("model").value<QObject*>()))
        || !spinUntil([&] { return model->loaded() && model->cards()->count() == 2; })) {
        state.SkipWithError("The statistics did not show up");
        delete window;
        return;
    }
    QTest::qWait(1000);

    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    auto* previous = qobject_cast<QQuickItem*>(findNamed(window, QStringLiteral("statsPreviousMonth")));
    auto* next = qobject_cast<QQuickItem*>(findNamed(window, QStringLiteral("statsNextMonth")));
    const QDate thisMonth = QDate::currentDate();
    const auto monthKey = [](const QDate& d) { return Dates::key(QDate(d.year(), d.month(), 1)); };
    // The month of every card on show is `key`.
    const auto cardsOf = [model](const QString& key) {
        const QList<StatsCardRow> rows = model->cards()->rows();
        return !rows.isEmpty()
            && std::all_of(rows.cbegin(), rows.cend(),
                [&key](const StatsCardRow& r) { return r.key.startsWith(key); });
    };

    std::vector<double> samples;
    std::vector<double> modelSamples; // press to the model holding the new month's cards
    bool back = true;
    for (auto _ : state) {
        // Back a month, then forward again: both months are full.
        const QString want = monthKey(back ? thisMonth.addMonths(-1) : thisMonth);
        QElapsedTimer t;
        t.start();
        click(window, back ? previous : next);
        if (!spinUntil([&] { return cardsOf(want); })) {
            state.SkipWithError("The new month's cards never came");
            break;
        }
        modelSamples.push_back(t.nsecsElapsed() / 1e6);
        const int framesAfterChange = frames;
        spinUntil([&] { return frames > framesAfterChange; });
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        back = !back;
        // Let the cards' entry play out before the next press.
        QTest::qWait(400);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["max_ms"] = samples.back();
        std::sort(modelSamples.begin(), modelSamples.end());
        state.counters["model_median_ms"] = modelSamples[modelSamples.size() / 2];
    }

    delete window;
    engine.reset();
    db.reset();
}
BENCHMARK(BM_ChevronToCardsDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The store's share of the above: the month's query as the month node runs it, on the
// worker, from the call to its rows on the UI thread.
void BM_MonthQuery(benchmark::State& state)
{
    QTemporaryDir dir;
    Session session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
        std::make_shared<MemoryCredentialStore>(), dir.path()});
    auto db = session.container().read(dbProvider);
    runVoid(db->seedIfEmpty());
    QStringList tags;
    for (const Tag& t : run(db->pendingTags()))
        tags << t.id;
    fill(*db, tags);
    const QDate month = QDate::currentDate().addMonths(-1);
    const QString from = Dates::key(Dates::monthStart(month));
    const QString to = Dates::key(Dates::monthEnd(month));
    qsizetype rows = 0;
    for (auto _ : state) {
        auto job = [from, to](SqlConnection& c) {
            SqlStatement& s = c.cached(R"(SELECT * FROM "expenses")"
                                       R"( WHERE "deleted" = 0 AND "spent_on" BETWEEN ? AND ?)"
                                       R"( ORDER BY "spent_on" DESC, "updated_at_ms" DESC)");
            s.bindAll(from, to);
            auto out = s.collect([](const SqlRow& r) { return Expense::fromRow(r); });
            s.reset();
            return qsizetype(out.size());
        };
        QElapsedTimer t;
        t.start();
        rows = run(db->transaction(std::move(job), TableSet()));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.counters["rows"] = double(rows);
    db.reset();
}
BENCHMARK(BM_MonthQuery)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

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
