// The calendar with 100 000 expenses over about four years (about two thousand in a month),
// and with a million over ten years (about eight thousand in a month), and 50 regular
// payments in the store: from an arrow press to the first frame with the new month's grid
// filled, and from a tap on a day to the first frame with its card.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_calendar

#include "bench_support.h"
#include "features/calendar/calendar_model.h"

#include <vector>

namespace dravik {
namespace {

constexpr int kPayments = 50;

// Spread over about four years back from today, a million over ten.
int daysFor(int expenses)
{
    return expenses > 100000 ? 3650 : 1500;
}

using namespace bench;

void fill(AppDatabase& db, int expenses)
{
    const QDate today = QDate::currentDate();
    const std::int64_t now = db.nowMs();
    runVoid(db.transaction(
        [today, now, expenses](SqlConnection& c) {
            insertExpenses(c, expenses, daysFor(expenses), now);
            auto& insert = c.cached(
                R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
                R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
                R"( VALUES (?, ?, '', ?, ?, NULL, ?, ?, ?, 0, 0))");
            for (int i = expenses; i < expenses + kPayments; ++i) {
                insert.reset();
                insert.bindAll(QStringLiteral("bench-%1").arg(i),
                    QStringLiteral("Payment %1").arg(i % 40), std::int64_t(100 + (i * 37) % 90000),
                    QString(i % 5 ? "RUB" : "USD"), Dates::key(today.addDays(-(i % 300))),
                    QString(i % 3 ? "monthly" : "weekly"), std::int64_t(now - i));
                insert.execute();
            }
        },
        TableSet(Table::expenses)));
}

// The shell over a filled store at the calendar, side by side.
struct Scene : ShellScene {
    CalendarModel* model = nullptr;
    std::int64_t monotonicMs = 0;

    explicit Scene(int expenses = 100000)
        : ShellScene([expenses](AppDatabase& store) { fill(store, expenses); }, 1280, 860)
    {
        if (!error.isEmpty())
            return;
        QObject* screen = showSection(Qt::Key_2, QStringLiteral("calendarScreen"));
        if (!screen) {
            error = QStringLiteral("the calendar did not show up");
            return;
        }
        model = qobject_cast<CalendarModel*>(screen->property("model").value<QObject*>());
        // Each press comes long after the last, as far as the month changes' limit knows.
        model->setMonotonicClock([this] { return monotonicMs; });
        if (!spinUntil([&] { return monthFilled(); })) {
            error = QStringLiteral("the month did not fill");
            return;
        }
        QTest::qWait(1000);
    }

    // Day 1 of the month on show has its expenses: every day up to today has some.
    bool monthFilled() const
    {
        for (const CalendarCell& cell : model->cells())
            if (cell.day == 1)
                return cell.hasContent;
        return false;
    }
};

void BM_ArrowToMonthDrawn(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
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
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        back = !back;
        // Let the month transition finish before the next round.
        QTest::qWait(400);
    }
    reportMedian(state, samples);
    reportMedian(state, keyed, "days_", false);
    reportMedian(state, filled, "sums_", false);
}
BENCHMARK(BM_ArrowToMonthDrawn)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void BM_DayTapToCardDrawn(benchmark::State& state)
{
    Scene scene;
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toStdString().c_str());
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
        auto* cell
            = qobject_cast<QQuickItem*>(findNamed(scene.window, QStringLiteral("cell-") + key));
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
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        tiles = scene.model->dayExpenses()->count();
        QTest::qWait(400);
    }
    reportMedian(state, samples);
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_DayTapToCardDrawn)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    return dravik::bench::benchMain(argc, argv);
}
