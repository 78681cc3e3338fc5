#include "l10n/app_localizations_ru.h"

#include <QTranslator>

namespace dravik {

namespace {
// The compiled dravik_ru.ts, embedded by the build (a missing one fails the l10n tests).
class RussianCatalogue : public QTranslator {
public:
    RussianCatalogue()
    {
        [[maybe_unused]] const bool loaded = load(QStringLiteral(":/i18n/dravik_ru.qm"));
        Q_ASSERT(loaded);
    }
};
} // namespace

AppLocalizationsRu::AppLocalizationsRu()
    : AppLocalizations(QStringLiteral("ru"), [] {
        static const RussianCatalogue catalogue;
        return &catalogue;
    }())
{
}

} // namespace dravik
