// Applies one large sync answer to a store file and exits; the kill test stops it with
// SIGKILL somewhere in the middle. Prints "applying" just before the transaction starts.
#include "core/db/database.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_engine.h"
#include "core/utils/clock.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

using namespace dravik;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int rows = std::atoi(argv[2]);
    QJsonArray expenses;
    for (int i = 0; i < rows; ++i)
        expenses.append(QJsonObject{{"id", QStringLiteral("e%1").arg(i)},
            {"title", QStringLiteral("row %1").arg(i)}, {"note", QString(40, u'n')},
            {"amount_minor", i}, {"currency", i % 2 ? "RUB" : "USD"}, {"spent_on", "2026-03-01"},
            {"updated_at_ms", qint64(1'700'000'000'000) + i}});
    const SyncAnswer answer = readSyncAnswer(
        QJsonObject{{"cursor", rows}, {"changes", QJsonObject{{"expenses", expenses}}}});

    SystemClock clock;
    AppDatabase db(file, clock);
    // The store is open and its schema written before the test starts its clock.
    test::await(db.getValue(QStringLiteral("sync.cursor")));
    std::puts("applying");
    std::fflush(stdout);
    auto apply = [answer](RemoteRows& store) { SyncEngine::applyAnswer(store, answer, 0); };
    const TableSet touched = TableSet(Table::expenses) | Table::keyValues;
    test::await(db.applyRemote(std::move(apply), touched), std::chrono::minutes(5));
    std::puts("applied");
    return 0;
}
