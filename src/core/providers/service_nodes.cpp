/*
 * Defines the service nodes with bodies that only throw, so each is usable just where a container
 * overrides it, and a forgotten override shows up at the first read under the node's name.
 */
#include "core/providers/service_nodes.h"

namespace dravik {

namespace {

template <typename T> typename Provider<T>::Fn missing(const char* what)
{
    // The lambda keeps the bare pointer, so `what` must outlive the node, as a string literal
    // does. The return type is spelled out because a body that only throws would deduce void.
    return [what](Ref&) -> T {
        throw StateError(std::string(what) + " is not given: the session of the run provides it");
    };
}

} // namespace

const Provider<std::shared_ptr<Clock>> clockProvider(
    "clockProvider", missing<std::shared_ptr<Clock>>("clockProvider (the clock)"));
const Provider<std::shared_ptr<Preferences>> preferencesProvider("preferencesProvider",
    missing<std::shared_ptr<Preferences>>("preferencesProvider (the preferences store)"));
const Provider<std::shared_ptr<CredentialStore>> credentialStoreProvider("credentialStoreProvider",
    missing<std::shared_ptr<CredentialStore>>("credentialStoreProvider (the credential store)"));
const Provider<QString> documentsFolderProvider(
    "documentsFolderProvider", missing<QString>("documentsFolderProvider (the documents folder)"));
const Provider<QString> appDataFolderProvider(
    "appDataFolderProvider", missing<QString>("appDataFolderProvider (the app's data folder)"));

} // namespace dravik
