// A new device's first sync: the app's own engine and store file, signed in with a token the
// caller got, syncing once from cursor 0 against a running server. Prints the time until
// syncNow completes, the sync requests it made (the pages), the rows it stored and this
// process's peak resident memory. bench/sync/first_sync_million.py runs it against a
// million-row account and measures the server's side.
//   bench_first_sync URL TOKEN FOLDER
#include "core/db/database.h"
#include "core/sync/secret_store.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_keys.h"
#include "core/utils/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <qcoro/qcorotask.h>

using namespace dravik;

namespace {

// Holds one token in memory for whatever key it is asked about: the key argument is ignored, so a
// write under any key replaces the value that every later read returns.
class OneSecret final : public SecretStore {
public:
    explicit OneSecret(QString token)
        : token_(std::move(token))
    {
    }
    QCoro::Task<std::optional<QString>> read(QString) override { co_return token_; }
    QCoro::Task<> write(QString, QString value) override
    {
        token_ = value;
        co_return;
    }
    // Leaves the token in place, so a read after a remove still returns it.
    QCoro::Task<> remove(QString) override { co_return; }

private:
    QString token_;
};

long statusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon makes the match cover the whole field name, not just the start of a longer one.
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Holds its arguments by reference across every co_await, so they must outlive the event loop;
// main's locals do.
QCoro::Task<> run(SyncEngine& engine, AppDatabase& db, const QString& url, int& status)
{
    co_await db.setValue(sync_keys::serverUrl, url);
    // Overwrites any cursor the folder's store already holds. Both writes finish before the timer
    // starts, so they stay out of the measured time.
    co_await db.setValue(sync_keys::cursor, QStringLiteral("0"));
    QElapsedTimer timer;
    timer.start();
    try {
        co_await engine.syncNow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the sync failed: %s\n", e.what());
        status = 1;
        QCoreApplication::exit(status);
        co_return;
    }
    const qint64 ms = timer.elapsed();
    auto count = [](SqlConnection& c) {
        // Has no filter on "deleted", so rows stored as deleted count too.
        return c.prepare(R"(SELECT count(*) AS "n" FROM "expenses")")
            .first([](const SqlRow& r) { return r.int64("n"); })
            .value_or(0);
    };
    const std::int64_t rows = co_await db.transaction(std::move(count), TableSet());
    const std::optional<QString> cursor = co_await db.getValue(sync_keys::cursor);
    std::printf("first sync: %.1f s, %lld expenses stored, cursor %s, client VmHWM %.1f MiB\n",
        double(ms) / 1000.0, static_cast<long long>(rows),
        qPrintable(cursor.value_or(QStringLiteral("?"))), double(statusKiB("VmHWM")) / 1024.0);
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_first_sync URL TOKEN FOLDER\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    SystemClock clock;
    AppDatabase db(folder.filePath(QStringLiteral("tallo.sqlite")), clock);
    OneSecret secrets(QString::fromLocal8Bit(argv[2]));
    int requests = 0;
    NetworkFactory counting = [&requests] {
        auto http = std::make_unique<QNetworkAccessManager>();
        // The signal fires for failed replies as well, so a sync request that ends in an error is
        // still counted.
        QObject::connect(
            http.get(), &QNetworkAccessManager::finished, [&requests](QNetworkReply* r) {
                if (r->url().path().endsWith(QLatin1String("/v1/sync")))
                    ++requests;
            });
        return http;
    };
    SyncEngine engine(db, secrets, clock, counting);
    int status = 0;
    // Deferred until the loop is running, because QCoreApplication::exit has no effect before
    // exec() starts.
    QTimer::singleShot(0, [&] { run(engine, db, url, status); });
    const int code = app.exec();
    std::printf("sync requests (pages): %d\n", requests);
    // Called while the store, the secrets and the request counter the engine works with are still
    // alive.
    engine.dispose();
    return code ? code : status;
}
