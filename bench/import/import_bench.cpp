// A bank's 100,000-row CSV from the file to rows committed in the store, as the import sheet
// does it (read, guess, plan, duplicates against the store, the write in slices), and how long
// quick-add writes made while it runs wait: one right after the import starts, then one about
// every frame until it ends. Then the import's undo, which is one transaction.
//
//   bench_import     the time is the whole path; quickAdd*WaitMs the writes' waits; undoMs
#include "core/db/database.h"
#include "core/import/import_file.h"
#include "core/import/import_store.h"
#include "core/utils/clock.h"

#include "run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace dravik {
namespace {

using namespace dravik::import;

constexpr int kRows = 100'000;

Clock& storeClock()
{
    static SystemClock clock;
    return clock;
}

template <typename T> T run(QCoro::Task<T> task)
{
    return bench::runTask(std::move(task));
}

// A Russian bank's statement: ';', dd.MM.yyyy, "-1 234,56", ten years of days.
QString bankFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("statement.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "Дата операции;Описание;Сумма;Категория\n";
    const QDate first(2016, 1, 1);
    const char* shops[] = {"Пятёрочка", "Метро", "Аптека", "Кофейня", "Такси", "Кино"};
    const char* tags[] = {"Еда", "Транспорт", "Здоровье", "Кафе", "Транспорт", "Развлечения"};
    for (int i = 0; i < kRows; ++i) {
        const QDate day = first.addDays(i % 3650);
        const int rub = 50 + (i * 37) % 9000;
        text += day.toString(QStringLiteral("dd.MM.yyyy")).toUtf8() + ';' + shops[i % 6] + ' '
            + QByteArray::number(i) + ";-"
            + (rub >= 1000 ? QByteArray::number(rub / 1000) + ' '
                        + QByteArray::number(rub % 1000).rightJustified(3, '0')
                           : QByteArray::number(rub))
            + ',' + QByteArray::number(i % 100).rightJustified(2, '0') + ';' + tags[i % 6] + '\n';
    }
    f.write(text);
    return path;
}

void BM_ImportBankFile(benchmark::State& state)
{
    QTemporaryDir files;
    const QString path = bankFile(files);
    std::vector<double> waits;
    std::vector<double> firstWaits;
    double undoMs = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        AppDatabase db(dir.filePath(QStringLiteral("tallo.sqlite")), storeClock());
        auto seed = [&]() -> QCoro::Task<bool> {
            auto task = db.seedIfEmpty();
            co_await std::move(task);
            co_return true;
        };
        run(seed());
        QElapsedTimer t;
        t.start();
        const ImportFile file = loadFile(path);
        QList<PlannedRow> rows = plan(file);
        const QSet<QString> existing = run(
            duplicateKeysBetween(db, QStringLiteral("2016-01-01"), QStringLiteral("2025-12-31")));
        markDuplicates(rows, existing);
        const QHash<QString, QString> tagIds = tagIndex(run(liveTags(db)));
        auto progress = std::make_shared<ImportProgress>();
        state.counters["readPlanMs"] = double(t.nsecsElapsed()) / 1e6;
        // The write starts on the worker; quick-add Enters come one after another while it
        // runs, the first right behind it, each timed from its call to its commit.
        auto write = writeImport(db, rows, tagIds, {}, progress);
        bool importDone = false;
        int quickAdds = 0;
        auto quick = [&]() -> QCoro::Task<bool> {
            while (!importDone) {
                ExpensesCompanion c;
                c.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                c.title = QStringLiteral("Coffee");
                c.amountMinor = std::int64_t(25000);
                c.currency = QStringLiteral("RUB");
                c.spentOn = QStringLiteral("2026-01-01");
                c.updatedAtMs = std::int64_t(0);
                QElapsedTimer w;
                w.start();
                auto task = db.upsertExpense(c);
                co_await std::move(task);
                const double ms = double(w.nsecsElapsed()) / 1e6;
                if (quickAdds++ == 0)
                    firstWaits.push_back(ms);
                waits.push_back(ms);
                // About a frame between two Enters.
                auto pausing = QCoro::sleepFor(std::chrono::milliseconds(16));
                co_await std::move(pausing);
            }
            co_return true;
        };
        auto waiting = quick();
        const ImportOutcome out = run(std::move(write));
        importDone = true;
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        run(std::move(waiting));
        if (out.expenseIds.size() != kRows || quickAdds == 0)
            state.SkipWithError("not every row was written");
        // The undo is still one transaction: a write made meanwhile waits for all of it.
        QElapsedTimer u;
        u.start();
        run(undoImport(db, out));
        undoMs = double(u.nsecsElapsed()) / 1e6;
    }
    state.counters["undoMs"] = undoMs;
    std::sort(waits.begin(), waits.end());
    state.counters["quickAddFirstWaitMs"] = firstWaits.empty() ? 0 : firstWaits.back();
    if (!waits.empty()) {
        state.counters["quickAddMedianWaitMs"] = waits[waits.size() / 2];
        state.counters["quickAddMaxWaitMs"] = waits.back();
        state.counters["quickAdds"] = double(waits.size());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ImportBankFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
