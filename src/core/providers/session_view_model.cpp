/*
 * Ties a view model to its session and keeps its language current. QML calls classBegin, which
 * looks the session up and passes it to attach. That subscribes to the language node, reads it
 * once and only then calls attached, so derived classes start with the right texts. Later changes
 * arrive through readLanguage.
 */
#include "core/providers/session_view_model.h"

#include "core/providers/language_nodes.h"
#include "core/providers/session.h"
#include "l10n/app_localizations.h"

namespace dravik {

SessionViewModel::SessionViewModel(QObject* parent)
    : QObject(parent)
{
}

SessionViewModel::~SessionViewModel() = default;

void SessionViewModel::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void SessionViewModel::attach(Session& session)
{
    Q_ASSERT(!session_); // a second session would leave the first one's subscriptions open
    session_ = &session;
    scope_.watch(session.container(), languageProvider, [this] { readLanguage(); });
    language_ = readOr(session.container(), language_,
        [](ProviderContainer& c) { return c.read(languageProvider); });
    attached(session);
}

Session* SessionViewModel::session() const
{
    return session_.data();
}

ProviderContainer* SessionViewModel::container() const
{
    return session_ ? &session_->container() : nullptr;
}

const AppLocalizations& SessionViewModel::texts() const
{
    return appLocalizationsOrEnglish(language_);
}

void SessionViewModel::readLanguage()
{
    // A failed read falls back to the present language, so it ends at the comparison below and
    // signals nothing.
    const QString next
        = readNode(language_, [](ProviderContainer& c) { return c.read(languageProvider); });
    if (next == language_)
        return;
    language_ = next;
    emit textsChanged();
    onLanguageChanged();
}

} // namespace dravik
