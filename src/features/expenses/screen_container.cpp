#include "features/expenses/screen_container.h"

#include "core/state/state.h"

#include <memory>

namespace dravik {

namespace {
ProviderContainer* installed = nullptr;
} // namespace

ProviderContainer& screenContainer()
{
    if (!installed) {
        // Lives for the rest of the process, like the window that reads it.
        static auto* fallback = new ProviderContainer;
        installed = fallback;
    }
    return *installed;
}

void setScreenContainer(ProviderContainer* container)
{
    installed = container;
}

} // namespace dravik
