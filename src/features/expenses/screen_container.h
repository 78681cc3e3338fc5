#pragma once

namespace dravik {

class ProviderContainer;

// The state container the expense screens read. The owner of the root's container installs
// it (and removes it before the container goes); until then a container with the
// application's own nodes is made on first use.
ProviderContainer& screenContainer();
void setScreenContainer(ProviderContainer* container);

// `read(container)`, or `fallback` when the read throws (a node that failed before it
// ever had a value): the screens show that instead of an error.
template <typename T, typename Read> T readOr(ProviderContainer& container, T fallback, Read read)
{
    try {
        return read(container);
    } catch (...) {
        return fallback;
    }
}

} // namespace dravik
