#pragma once

#include "core/providers/session.h"
#include "core/utils/clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QTemporaryDir>

#include <memory>

namespace dravik::test {

// The services of a run for tests: a clock of the test's choosing (the system's by default),
// preferences and credentials in memory, and a temporary documents folder for the store.
struct FakeServices {
    explicit FakeServices(std::shared_ptr<Clock> c = std::make_shared<SystemClock>())
        : clock(std::move(c))
    {
    }

    // No data folder: no snapshots of the store (a test that wants them gives one).
    SessionServices services() const
    {
        return {clock, preferences, credentials, documents.path(), QString()};
    }

    std::shared_ptr<Clock> clock;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    QTemporaryDir documents;
};

} // namespace dravik::test
