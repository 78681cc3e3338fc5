/*
 * Keeps the one installed backend in a function-local static that the three functions share;
 * asking for it before installation or after a reset throws std::logic_error.
 */
#include "app/app_backend.h"

#include <stdexcept>

namespace dravik {

namespace {
std::unique_ptr<AppBackend>& slot()
{
    static std::unique_ptr<AppBackend> backend;
    return backend;
}
} // namespace

AppBackend& appBackend()
{
    if (!slot())
        throw std::logic_error("the application backend is not installed");
    return *slot();
}

void setAppBackend(std::unique_ptr<AppBackend> backend)
{
    slot() = std::move(backend);
}

void resetAppBackend()
{
    slot().reset();
}

} // namespace dravik
