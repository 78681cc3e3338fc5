#pragma once

namespace dravik {

class ProviderContainer;

// The state container the expense screens read. The owner of the root's container installs
// it (and removes it before the container goes); until then a container with the
// application's own nodes is made on first use.
ProviderContainer& screenContainer();
void setScreenContainer(ProviderContainer* container);

} // namespace dravik
