#include "core/db/store_worker.h"

#include "core/db/schema.h"
#include "core/db/sql.h"
#include "core/db/store_error.h"

#include <QMetaObject>

namespace dravik {

StoreWorker::StoreWorker(Locate locate)
    : locate_(std::move(locate))
    , context_(std::make_shared<QObject>())
{
    thread_ = std::thread([this] { loop(); });
}

StoreWorker::~StoreWorker()
{
    close();
}

void StoreWorker::post(Job job, Done done)
{
    {
        std::lock_guard lock(mutex_);
        if (!closing_) {
            queue_.push_back({std::move(job), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    deliver(std::move(done), std::make_exception_ptr(StoreError("The store is closed")));
}

void StoreWorker::close()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
}

bool StoreWorker::isClosed() const
{
    std::lock_guard lock(mutex_);
    return closing_;
}

void StoreWorker::deliver(Done done, std::exception_ptr error)
{
    // Moved, not copied, into the event: the last reference to the context then goes away
    // on its own thread.
    QMetaObject::invokeMethod(
        context_.get(), [context = context_, done = std::move(done), error]() { done(error); },
        Qt::QueuedConnection);
}

void StoreWorker::loop()
{
    std::unique_ptr<SqlConnection> connection;
    std::exception_ptr openError;
    bool opened = false;

    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            if (queue_.empty())
                break; // closing, and nothing left to run
            entry = std::move(queue_.front());
            queue_.pop_front();
        }

        if (!opened) {
            opened = true;
            try {
                const QString path = locate_();
                connection = std::make_unique<SqlConnection>(path);
                // A write-ahead log needs one sync to disk per commit (the rollback journal
                // needs several: a commit costs 5x less), and with synchronous=FULL every
                // committed write still survives a power loss.
                connection->execute("PRAGMA journal_mode = WAL");
                connection->execute("PRAGMA synchronous = FULL");
                // Month reads scan the expenses (no index beyond the keys), ahead of the
                // month changes that show them. Re-reading the pages from the system's file
                // cache costs about a millisecond a scan at 100,000 rows; a larger cache here
                // only holds the same pages twice.
                connection->execute("PRAGMA cache_size = -2048");
                migrateSchema(*connection);
            } catch (...) {
                connection.reset();
                openError = std::current_exception();
            }
        }

        std::exception_ptr error = openError;
        if (!error) {
            try {
                entry.job(*connection);
            } catch (...) {
                error = std::current_exception();
            }
            connection->resetCached();
        }
        // The job's captures die here, on the worker, before the completion is delivered.
        entry.job = nullptr;
        deliver(std::move(entry.done), error);
    }
    connection.reset();
}

} // namespace dravik
