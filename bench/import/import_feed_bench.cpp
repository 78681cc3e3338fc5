// A bank's 100,000-row CSV imported while the shell is on show: from the file to the rows in
// the store and the home feed drawn with them, and a quick-add Enter pressed while the import
// runs, from the key to the frame that shows its row, against the same Enter with no import.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_import_feed

#include "bench_support.h"
#include "core/import/import_file.h"
#include "core/import/import_store.h"
#include "features/expenses/home_model.h"

#include <QFile>

#include <vector>

namespace dravik {
namespace {

using namespace bench;
using namespace dravik::import;

constexpr int kRows = 100'000;

// ';', dd.MM.yyyy, "-1 234,56", a row every hour or so going back from yesterday.
QString bankFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "Дата операции;Описание;Сумма;Категория\n";
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const char* shops[] = {"Пятёрочка", "Метро", "Аптека", "Кофейня", "Такси", "Кино"};
    const char* tags[] = {"Еда", "Транспорт", "Здоровье", "Кафе", "Транспорт", "Развлечения"};
    for (int i = 0; i < kRows; ++i) {
        const QDate day = yesterday.addDays(-(i % 3650));
        const int rub = 50 + (i * 37) % 900;
        text += day.toString(QStringLiteral("dd.MM.yyyy")).toUtf8() + ';' + shops[i % 6] + ' '
            + QByteArray::number(i) + ";-" + QByteArray::number(rub) + ','
            + QByteArray::number(i % 100).rightJustified(2, '0') + ';' + tags[i % 6] + '\n';
    }
    f.write(text);
    return path;
}

struct Feed {
    ShellScene& scene;
    HomeModel* model = nullptr;

    int days() const { return model->dayModel()->count(); }
    int todayRows() const
    {
        FeedRowsModel* rows = model->dayModel()->rowsAt(0);
        return rows && days() > 0 ? rows->rowCount() : 0;
    }
    bool openQuickAdd()
    {
        if (auto* shell
            = qobject_cast<QQuickItem*>(findNamed(scene.window, QStringLiteral("appShell"))))
            shell->forceActiveFocus();
        QTest::keyClick(scene.window, Qt::Key_N, Qt::ControlModifier);
        const bool opened = spinUntil([&] {
            QObject* amount = findNamed(scene.window, QStringLiteral("amountField"));
            return amount && amount->property("activeFocus").toBool();
        });
        if (opened)
            for (char ch : {'2', '5', '0'})
                QTest::keyClick(scene.window, ch);
        return opened;
    }
    // Enter in the open sheet, until the frame that shows the new row of today; in ms.
    double enter()
    {
        const int before = todayRows();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(scene.window, Qt::Key_Return);
        if (!spinUntil([&] { return todayRows() > before; }))
            return -1;
        scene.waitForFrame();
        const double ms = t.nsecsElapsed() / 1e6;
        spinUntil([&] { return findNamed(scene.window, QStringLiteral("appSheet")) == nullptr; });
        return ms;
    }
};

void BM_ImportUntilFeedDrawn(benchmark::State& state)
{
    std::vector<double> enterAlone;
    std::vector<double> enterDuring;
    std::vector<double> feedSamples;
    std::vector<double> endedSamples; // the file to the import's end, its clean-up included
    for (auto _ : state) {
        ShellScene scene([](AppDatabase&) {}, 800, 900);
        if (!scene.error.isEmpty()) {
            state.SkipWithError(scene.error.toStdString().c_str());
            return;
        }
        QObject* home = nullptr;
        if (!spinUntil([&] {
                return (home = findNamed(scene.window, QStringLiteral("homeScreen"))) != nullptr;
            })) {
            state.SkipWithError("The feed did not show up");
            return;
        }
        Feed feed{scene, qobject_cast<HomeModel*>(home->property("model").value<QObject*>())};
        const QString path = bankFile(scene.dir.filePath(QStringLiteral("statement.csv")));
        QTest::qWait(500);

        // The same Enter with nothing else going on.
        if (!feed.openQuickAdd()) {
            state.SkipWithError("Ctrl+N did not open the quick-add sheet");
            return;
        }
        QTest::qWait(50);
        enterAlone.push_back(feed.enter());
        QTest::qWait(200);
        if (!feed.openQuickAdd())
            return;
        QTest::qWait(50);

        AppDatabase& db = *scene.db;
        const int daysBefore = feed.days();
        QElapsedTimer t;
        t.start();
        const ImportFile file = loadFile(path);
        QList<PlannedRow> rows = plan(file);
        const QSet<QString> existing = run(duplicateKeysBetween(
            db, Dates::key(QDate::currentDate().addDays(-3700)), Dates::key(QDate::currentDate())));
        markDuplicates(rows, existing);
        const QHash<QString, QString> tagIds = tagIndex(run(liveTags(db)));
        auto progress = std::make_shared<ImportProgress>();
        std::optional<ImportOutcome> out;
        auto importing = [&]() -> QCoro::Task<> {
            auto task = writeImport(db, rows, tagIds, {}, progress);
            out = co_await task;
        };
        auto running = importing();
        // Enter once a third of the rows are in.
        spinUntil([&] { return progress->done.load() >= kRows / 3 || out.has_value(); });
        if (out.has_value()) {
            state.SkipWithError("The import ended before the Enter");
            return;
        }
        enterDuring.push_back(feed.enter());
        // The import is whole at its last commit: the feed runs its month again and draws the
        // imported days.
        if (!spinUntil([&] { return feed.days() > daysBefore; }, 120000)) {
            state.SkipWithError("The feed did not show the import");
            return;
        }
        scene.waitForFrame();
        const double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        feedSamples.push_back(seconds * 1000);
        // What the import does after that commit (its held rows deleted) ends too.
        if (!spinUntil([&] { return out.has_value(); }, 120000)
            || out->expenseIds.size() != kRows) {
            state.SkipWithError("not every row was written");
            return;
        }
        endedSamples.push_back(t.nsecsElapsed() / 1e6);
    }
    reportMedian(state, feedSamples);
    reportMedian(state, enterAlone, "enterAlone_", false);
    reportMedian(state, enterDuring, "enterDuringImport_");
    reportMedian(state, endedSamples, "importEnded_", false);
}
BENCHMARK(BM_ImportUntilFeedDrawn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    return dravik::bench::benchMain(argc, argv);
}
