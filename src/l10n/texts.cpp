/*
 * Holds the one text set in effect and replaces it whole; the resolved set's locale is compared,
 * so an unknown code while English is active signals nothing.
 */
#include "l10n/texts.h"

#include <QQmlEngine>

namespace dravik {

Texts* Texts::instance()
{
    static Texts* texts = new Texts;
    return texts;
}

Texts* Texts::create(QQmlEngine*, QJSEngine*)
{
    Texts* texts = instance();
    QQmlEngine::setObjectOwnership(texts, QQmlEngine::CppOwnership);
    return texts;
}

void Texts::setLanguage(const QString& code)
{
    const AppLocalizations& next = appLocalizationsOrEnglish(code);
    if (next.localeName() == language())
        return;
    set_ = next;
    emit languageChanged();
}

} // namespace dravik
