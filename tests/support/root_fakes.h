#pragma once

// Node overrides for tests of the window and for the screenshot renderer: an entry decision
// held where the picture needs it, and a materializer and sync controller that only record
// what the root asks of them.

#include "core/providers/app_entry_controller.h"
#include "core/providers/recurring_materializer.h"
#include "core/providers/sync_controller_node.h"

#include <QStringList>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <vector>

namespace dravik::test {

// Keeps the coroutines that await it waiting until it opens.
class Latch {
public:
    void open()
    {
        opened_ = true;
        const auto waiting = std::move(waiters_);
        waiters_.clear();
        for (std::coroutine_handle<> h : waiting)
            h.resume();
    }

    // What a coroutine awaits: `auto wait = Latch::wait(latch); co_await wait;`.
    struct Wait {
        std::shared_ptr<Latch> latch;
        bool await_ready() const noexcept { return latch->opened_; }
        void await_suspend(std::coroutine_handle<> h) { latch->waiters_.push_back(h); }
        void await_resume() const noexcept { }
    };
    static Wait wait(std::shared_ptr<Latch> latch) { return Wait{std::move(latch)}; }

private:
    bool opened_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

// What the entry decision comes to.
enum class Entry { loading, login, home, error };

// The decision fixed to `entry`; `loading` waits for `hold` (then leads to sign-in).
// enterHome is the application's own.
class FixedEntry final : public AppEntryController {
public:
    FixedEntry(Entry entry, std::shared_ptr<Latch> hold)
        : entry_(entry)
        , hold_(std::move(hold))
    {
    }

    QCoro::Task<AppEntry> build() override
    {
        if (entry_ == Entry::error)
            throw std::runtime_error("the entry decision failed");
        if (entry_ == Entry::loading) {
            auto wait = Latch::wait(hold_);
            co_await wait;
        }
        co_return entry_ == Entry::home ? AppEntry::home : AppEntry::login;
    }

private:
    Entry entry_;
    std::shared_ptr<Latch> hold_;
};

inline Override fixedEntry(Entry entry, std::shared_ptr<Latch> hold)
{
    return appEntryProvider.overrideWith(
        [entry, hold] { return std::make_unique<FixedEntry>(entry, hold); });
}

// What a recording materializer's runs do.
enum class Runs { succeed, fail, waitForLatch };

// Records "materializer" when a run starts; fails every run, or keeps every run waiting
// until `hold` opens, when told.
class RecordingMaterializer final : public RecurringMaterializer {
public:
    RecordingMaterializer(
        Ref ref, std::shared_ptr<QStringList> calls, Runs runs, std::shared_ptr<Latch> hold)
        : RecurringMaterializer(std::move(ref))
        , calls_(std::move(calls))
        , runs_(runs)
        , hold_(std::move(hold))
    {
    }

    QCoro::Task<> run() override
    {
        calls_->append(QStringLiteral("materializer"));
        if (runs_ == Runs::fail)
            throw std::runtime_error("the materializer failed");
        if (runs_ == Runs::waitForLatch) {
            auto wait = Latch::wait(hold_);
            co_await wait;
        }
    }

private:
    std::shared_ptr<QStringList> calls_;
    Runs runs_;
    std::shared_ptr<Latch> hold_;
};

inline Override recordingMaterializer(std::shared_ptr<QStringList> calls, Runs runs = Runs::succeed,
    std::shared_ptr<Latch> hold = std::make_shared<Latch>())
{
    return recurringMaterializerProvider.overrideWith([calls, runs, hold](Ref& ref) {
        return std::shared_ptr<RecurringMaterializer>(
            std::make_shared<RecordingMaterializer>(ref, calls, runs, hold));
    });
}

// Records "sync" for every foreground sync; has no engine, timers or stream.
class RecordingSync final : public SyncControllerNode {
public:
    explicit RecordingSync(std::shared_ptr<QStringList> calls)
        : calls_(std::move(calls))
    {
    }

    SyncStatus build() override { return SyncStatus::idle; }
    QCoro::Task<std::optional<QString>> syncNow() override
    {
        calls_->append(QStringLiteral("sync"));
        co_return std::nullopt;
    }

private:
    std::shared_ptr<QStringList> calls_;
};

inline Override recordingSync(std::shared_ptr<QStringList> calls)
{
    return syncControllerProvider.overrideWith(
        [calls] { return std::make_unique<RecordingSync>(calls); });
}

} // namespace dravik::test
