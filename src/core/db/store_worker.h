#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace dravik {

class SqlConnection;

// The one thread that owns the SQLite connection. Jobs run one at a time in the order they
// were posted; each job's completion is delivered on the thread that created the worker
// (the UI thread), through its event loop. The file is opened, and its schema brought up to
// date, by the first job; if that fails, every job fails with the same error.
class StoreWorker {
public:
    using Job = std::function<void(SqlConnection&)>;
    // Called on the creating thread with nullptr on success or the job's exception.
    using Done = std::function<void(std::exception_ptr)>;
    // Gives the database file's path; runs on the worker, once, before the first job.
    using Locate = std::function<QString()>;

    explicit StoreWorker(Locate locate);
    // Closes (see close()).
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // Queues `job`; `done` follows on the creating thread. After close() the job does not
    // run and `done` gets a StoreError.
    void post(Job job, Done done);

    // Refuses new jobs, lets the queued ones finish, closes the connection and joins the
    // thread. Completions of the finished jobs are still delivered by the event loop.
    // Idempotent. Call it on the creating thread.
    void close();
    bool isClosed() const;

private:
    struct Entry {
        Job job;
        Done done;
    };
    void loop();
    void deliver(Done done, std::exception_ptr error);

    Locate locate_;
    // Receives completions; shared so that a completion in flight keeps it alive.
    std::shared_ptr<QObject> context_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> queue_;
    bool closing_ = false;
    std::thread thread_;
};

} // namespace dravik
