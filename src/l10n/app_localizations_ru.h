#pragma once

#include "l10n/app_localizations.h"

namespace dravik {

// The Russian texts, from the catalogue compiled from dravik_ru.ts.
class AppLocalizationsRu final : public AppLocalizations {
public:
    AppLocalizationsRu();
};

} // namespace dravik
