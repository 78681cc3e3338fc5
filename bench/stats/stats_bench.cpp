// From a press on a month arrow of the statistics section to the first frame drawn with the
// new month's cards, with 100 000 expenses in the store (about 2 000 in each month shown),
// spread over the six default tags and both currencies. BM_MonthQuery times the month's query
// alone, the store's part of it.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_stats

#include "bench_support.h"
#include "features/stats/stats_model.h"

#include <algorithm>
#include <vector>

namespace dravik {
namespace {

constexpr int kExpenses = 100000;
constexpr int kDays = 1500; // spread over about four years back from today

using namespace bench;

void fill(AppDatabase& db)
{
    QStringList tags;
    for (const Tag& t : run(db.pendingTags()))
        tags << t.id;
    const std::int64_t now = db.nowMs();
    runVoid(db.transaction(
        [now, tags](SqlConnection& c) { insertExpenses(c, kExpenses, kDays, now, tags); },
        TableSet(Table::expenses)));
}

void BM_ChevronToCardsDrawn(benchmark::State& state)
{
    ShellScene scene(fill, 1280, 860);
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
        return;
    }
    QQuickWindow* window = scene.window;
    QObject* screen = scene.showSection(Qt::Key_4, QStringLiteral("statsScreen"));
    StatsModel* model = nullptr;
    if (!screen || !(model = qobject_cast<StatsModel*>(screen->property("model").value<QObject*>()))
        || !spinUntil([&] { return model->loaded() && model->cards()->count() == 2; })) {
        state.SkipWithError("The statistics did not show up");
        return;
    }
    QTest::qWait(1000);

    auto* previous
        = qobject_cast<QQuickItem*>(findNamed(window, QStringLiteral("statsPreviousMonth")));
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
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        back = !back;
        // Let the cards' entry play out before the next press.
        QTest::qWait(400);
    }
    reportMedian(state, samples);
    reportMedian(state, modelSamples, "model_", false);
}
BENCHMARK(BM_ChevronToCardsDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The store's share of the above: the month's query as the month node runs it, on the
// worker, from the call to its rows on the UI thread.
void BM_MonthQuery(benchmark::State& state)
{
    QTemporaryDir dir;
    Session session({std::make_shared<SystemClock>(), std::make_shared<FakePreferences>(),
        std::make_shared<MemoryCredentialStore>(), dir.path(), QString()});
    auto db = session.container().read(dbProvider);
    runVoid(db->seedIfEmpty());
    fill(*db);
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
    return dravik::bench::benchMain(argc, argv);
}
