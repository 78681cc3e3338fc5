#pragma once

// The services of the run as nodes. The session that owns them overrides these nodes with
// its own (tests with fakes); read in a container that was not given them, they fail and
// name what is missing.

#include "core/state/state.h"
#include "core/utils/clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QString>

#include <memory>

namespace dravik {

// The one source of time of the run.
extern const Provider<std::shared_ptr<Clock>> clockProvider;
// The per-user preferences store (the interface language lives there).
extern const Provider<std::shared_ptr<Preferences>> preferencesProvider;
// The secure credential store (the sign-in token lives there).
extern const Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider;
// The folder of the store file: the user's documents folder, or a test's own.
extern const Provider<QString> documentsFolderProvider;
// The application's own data folder (the store's snapshots live there); empty when the run
// has none, and then no snapshots are taken.
extern const Provider<QString> appDataFolderProvider;

} // namespace dravik
