#pragma once

#include "core/providers/locale_controller.h"
#include "core/providers/session.h"
#include "support/async.h"

#include <QString>

#include <optional>

namespace dravik::test {

// Makes `code` ("en", "ru"; nothing for the system's) the interface language of `session`,
// as the language choice of Settings does: stored in its preferences, and every view of the
// session follows.
inline void chooseLanguage(Session& session, std::optional<QString> code)
{
    await(session.container().controller(localeControllerProvider).setLocale(std::move(code)));
}

} // namespace dravik::test
