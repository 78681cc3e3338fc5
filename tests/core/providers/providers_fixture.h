#pragma once

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_scheduler.h"
#include "core/utils/fake_clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <QDate>
#include <QTime>

#include <memory>

namespace dravik::test {

// Counts the requests and starts no sync.
class CountingScheduler final : public SyncScheduler {
public:
    void scheduleSync() override { ++calls; }
    int calls = 0;
};

// A session over a real store file in a temporary documents folder, a fake clock, and
// in-memory preferences and credentials; writers' sync requests are counted.
class ProvidersTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Set before the session opens, so that nodes start from a known day.
        setLocal(QDate(2024, 3, 15), QTime(12, 0));
        openSession({syncSchedulerProvider.overrideWithValue(scheduler)});
    }
    void TearDown() override
    {
        closeSession();
        // Fires timers that are still pending within the next hour, now that the session is gone.
        clock.advance(std::chrono::hours(1));
    }

    // A new session on the same store file and services, with `overrides`.
    void openSession(std::vector<Override> overrides = {})
    {
        closeSession();
        session = std::make_unique<Session>(
            SessionServices{clockOwner, prefsOwner, secretsOwner, path(), appData},
            std::move(overrides));
        container = &session->container();
    }
    void closeSession()
    {
        container = nullptr;
        session.reset();
    }

    void setLocal(const QDate& d, const QTime& t) { clock.setNow(QDateTime(d, t, Qt::LocalTime)); }

    AppDatabase& db() { return *container->read(dbProvider); }

    static ExpensesCompanion expense(const QString& id, const QString& spentOn,
        std::int64_t amountMinor = 100, const QString& currency = QStringLiteral("RUB"),
        const QString& recurrence = QStringLiteral("none"))
    {
        // The stamp and the tag stay unset; a test that needs a tag adds it.
        ExpensesCompanion c;
        c.id = id;
        c.title = QStringLiteral("Title ") + id;
        c.note = QString();
        c.amountMinor = amountMinor;
        c.currency = currency;
        c.spentOn = spentOn;
        c.recurrence = recurrence;
        return c;
    }
    void put(const ExpensesCompanion& c) { await(db().upsertExpense(c)); }

    // Spins the loop until the asynchronous node holds data (current, not loading).
    template <NodeDeclaration P> auto dataOf(const P& p)
    {
        // An error also ends the wait, so callers must check for it themselves. A node that is
        // reloading is waited for even if it still has its old value. On a timeout the test is
        // marked as failed but continues with the unsettled state.
        bool ok = waitUntil([&] {
            const auto v = container->read(p);
            return !v.isLoading() && (v.hasValue() || v.hasError());
        });
        EXPECT_TRUE(ok) << "node " << p.name().toStdString() << " never settled";
        return container->read(p);
    }

    std::shared_ptr<FakeClock> clockOwner = std::make_shared<FakeClock>();
    std::shared_ptr<FakePreferences> prefsOwner = std::make_shared<FakePreferences>();
    std::shared_ptr<MemoryCredentialStore> secretsOwner = std::make_shared<MemoryCredentialStore>();
    FakeClock& clock = *clockOwner;
    FakePreferences& prefs = *prefsOwner;
    MemoryCredentialStore& secrets = *secretsOwner;
    std::shared_ptr<CountingScheduler> scheduler = std::make_shared<CountingScheduler>();
    // The data folder of the sessions opened next (none: no snapshots).
    QString appData;
    std::unique_ptr<Session> session;
    ProviderContainer* container = nullptr;
};

} // namespace dravik::test
