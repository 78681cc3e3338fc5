#pragma once

#include "l10n/app_localizations.h"

namespace dravik {

// The English texts: the source texts themselves.
class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn() = default;
};

} // namespace dravik
