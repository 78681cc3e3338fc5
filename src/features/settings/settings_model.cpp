#include "features/settings/settings_model.h"

#include "core/providers/budget_controller.h"
#include "core/providers/undo_history.h"
#include "core/providers/locale_controller.h"
#include "core/providers/session.h"
#include "core/update/update_service.h"
#include "features/settings/settings_logic.h"
#include "l10n/app_localizations.h"

namespace dravik {

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
}

SettingsModel::SettingsModel(Session& session, QObject* parent)
    : QObject(parent)
{
    attach(session);
}

SettingsModel::~SettingsModel() = default;

void SettingsModel::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void SettingsModel::attach(Session& session)
{
    session_ = &session;
    ProviderContainer& c = session.container();
    scope_.watch(c, localeControllerProvider, [this] { emit languageChanged(); });
    scope_.watch(c, appVersionProvider, [this] { emit versionChanged(); });
    scope_.watch(c, budgetProvider, [this] { emit budgetsChanged(); });
}

void SettingsModel::setInterfaceLanguage(const QString& code)
{
    if (code == interfaceLanguage_)
        return;
    interfaceLanguage_ = code;
    emit interfaceLanguageChanged();
}

QList<ChoiceOption> SettingsModel::languageOptions() const
{
    return settings::languageOptions(appLocalizationsOrEnglish(interfaceLanguage_));
}

QString SettingsModel::language() const
{
    if (!session_)
        return settings::languageSegment(std::nullopt);
    const std::optional<QString> stored
        = readOr(session_->container(), std::optional<QString>(), [](ProviderContainer& c) {
              return c.read(localeControllerProvider).valueOrNull().value_or(std::nullopt);
          });
    return settings::languageSegment(stored);
}

QString SettingsModel::version() const
{
    if (!session_)
        return {};
    return readOr(session_->container(), QString(), [](ProviderContainer& c) {
        return c.read(appVersionProvider).valueOrNull().value_or(QString());
    });
}

bool SettingsModel::budgetsLoaded() const
{
    if (!session_)
        return false;
    return readOr(session_->container(), false,
        [](ProviderContainer& c) { return c.read(budgetProvider).valueOrNull().has_value(); });
}

QString SettingsModel::budgetText(const QString& currencyCode) const
{
    if (!session_)
        return {};
    const Currency currency = currencyFromCode(currencyCode);
    const std::optional<std::int64_t> stored = readOr(session_->container(),
        std::optional<std::int64_t>(), [currency](ProviderContainer& c) {
            const auto budgets = c.read(budgetProvider).valueOrNull();
            return budgets ? budgets->find(currency) : std::nullopt;
        });
    return settings::budgetFieldText(stored);
}

void SettingsModel::chooseLanguage(const QString& segment)
{
    if (!session_)
        return;
    // A choice that cannot be stored leaves the language, and so the selected segment, as
    // they were.
    session_->startBackground(session_->container()
                                  .controller(localeControllerProvider)
                                  .setLocale(settings::languageChoice(segment)));
}

QString SettingsModel::budgetInput(const QString& text) const
{
    return settings::budgetInput(text);
}

void SettingsModel::saveBudget(const QString& currencyCode, const QString& text)
{
    if (!session_)
        return;
    session_->startBackground(session_->container().read(undoHistoryProvider)->setBudget(
        currencyFromCode(currencyCode), settings::budgetFromText(text)));
}

} // namespace dravik
