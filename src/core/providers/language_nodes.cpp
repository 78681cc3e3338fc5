/*
 * Derives the interface language by watching both the stored choice and the system's list, so a
 * change in either one recomputes it.
 */
#include "core/providers/language_nodes.h"

#include "core/providers/locale_controller.h"
#include "l10n/app_localizations.h"

#include <QLocale>

namespace dravik {

const Provider<QStringList> systemLanguagesProvider(
    "systemLanguagesProvider", [](Ref&) { return QLocale::system().uiLanguages(); });

const Provider<QString> languageProvider("languageProvider", [](Ref& ref) {
    const auto choice = ref.watch(localeControllerProvider);
    // Two layers of optional collapse here: no value yet and a stored choice of nothing both give
    // nullopt.
    const std::optional<QString> requested
        = choice.hasError() ? std::nullopt : choice.valueOrNull().value_or(std::nullopt);
    return resolveLanguage(requested, ref.watch(systemLanguagesProvider));
});

} // namespace dravik
