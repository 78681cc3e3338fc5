/*
 * Publishes the fixed texts as properties of a QML map and makes those with arguments on demand
 * from the localization set of the current code. A switch stores the code, overwrites the map and
 * only then signals, so a handler already sees the new texts.
 */
#include "l10n/tr.h"

#include "l10n/text_table.h"
#include "l10n/app_localizations.h"

#include <QQmlEngine>

namespace dravik {

// The base takes the derived pointer so that QML also sees this class's own properties and
// invokables.
Tr::Tr()
    : QQmlPropertyMap(this, nullptr)
{
    setLanguage(QStringLiteral("en"));
}

Tr* Tr::instance()
{
    static Tr* tr = new Tr;
    return tr;
}

Tr* Tr::create(QQmlEngine*, QJSEngine*)
{
    Tr* tr = instance();
    QQmlEngine::setObjectOwnership(tr, QQmlEngine::CppOwnership);
    return tr;
}

void Tr::setLanguage(const QString& code)
{
    // language_ starts empty, so the constructor's "en" passes this check and fills the map.
    if (code == language_)
        return;
    language_ = code;
    const QVariantHash texts = textTable(code);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        insert(it.key(), it.value());
    emit languageChanged();
}

namespace {
const AppLocalizations& texts(const QString& code)
{
    return appLocalizationsOrEnglish(code);
}
} // namespace

QString Tr::spentIn(const QString& month) const
{
    return texts(language_).spentIn(month);
}
QString Tr::overBudget(const QString& amount) const
{
    return texts(language_).overBudget(amount);
}
QString Tr::budgetLeft(const QString& left, const QString& perDay) const
{
    return texts(language_).budgetLeft(left, perDay);
}
QString Tr::versionLabel(const QString& version) const
{
    return texts(language_).versionLabel(version);
}
QString Tr::signedInAs(const QString& email) const
{
    return texts(language_).signedInAs(email);
}
QString Tr::codeSentTo(const QString& email) const
{
    return texts(language_).codeSentTo(email);
}

} // namespace dravik
