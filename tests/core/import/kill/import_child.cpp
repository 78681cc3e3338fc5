// Imports many rows into a store file and exits; the kill test stops it with SIGKILL somewhere
// in the middle. Prints "importing" just before the import starts.
#include "core/db/database.h"
#include "core/import/import_file.h"
#include "core/import/import_store.h"
#include "core/utils/clock.h"
#include "support/async.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace dravik;
using namespace dravik::import;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    QList<PlannedRow> rows;
    for (int i = 0; i < count; ++i) {
        PlannedRow r;
        r.line = i + 2;
        r.spentOn = QStringLiteral("2026-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        r.amountMinor = 100 + i;
        r.currency = QStringLiteral("RUB");
        r.title = QStringLiteral("row %1").arg(i);
        if (i % 3 == 0)
            r.tagName = QStringLiteral("Imported");
        rows.append(r);
    }
    SystemClock clock;
    AppDatabase db(file, clock);
    // The store is open and its schema written before the test starts its clock.
    test::await(db.getValue(QStringLiteral("sync.cursor")));
    std::puts("importing");
    std::fflush(stdout);
    const QList<NewTag> tags = {{QStringLiteral("c0ffee00-0000-4000-8000-000000000001"),
        QStringLiteral("Imported"), QStringLiteral("#419AED")}};
    const QHash<QString, QString> tagIds = {{tagKey(QStringLiteral("Imported")), tags[0].id}};
    auto writing = writeImport(db, rows, tagIds, tags, std::make_shared<ImportProgress>());
    const ImportOutcome out = test::await(std::move(writing), std::chrono::minutes(5));
    std::puts(out.expenseIds.size() == count ? "imported" : "short");
    return out.expenseIds.size() == count ? 0 : 1;
}
