/*
 * Keeps the text set QML binds to in step with the session's language: the constructor subscribes
 * first, then reads once, and later changes come back through readLanguage.
 */
#include "l10n/texts.h"

#include "core/providers/language_nodes.h"
#include "core/providers/session.h"

#include <QQmlEngine>

namespace dravik {

Texts* Texts::create(QQmlEngine* engine, QJSEngine*)
{
    return new Texts(Session::of(engine));
}

Texts::Texts(Session* session, QObject* parent)
    : QObject(parent)
{
    if (!session)
        return;
    ProviderContainer& c = session->container();
    scope_.watch(c, languageProvider, [this, &c] { readLanguage(c); });
    readLanguage(c);
}

Texts::~Texts() = default;

void Texts::readLanguage(ProviderContainer& container)
{
    const QString code = readOr(
        container, language(), [](ProviderContainer& from) { return from.read(languageProvider); });
    // Reading the same code again must not emit, or the bound texts would redraw for nothing.
    if (code == language())
        return;
    set_ = appLocalizationsOrEnglish(code);
    emit languageChanged();
}

} // namespace dravik
