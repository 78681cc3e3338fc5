/*
 * Joins the settings page to the session's state nodes. The getters keep no copy: each call reads
 * its node again, so a change signal is all a binding needs to catch up. Writes go to a controller
 * or the undo history as background work of the session, and the page learns of a new value when a
 * watched node notifies. The functions of `settings` turn stored values into field text and
 * segments, and back.
 */
#include "features/settings/settings_model.h"

#include "core/providers/budget_controller.h"
#include "core/providers/locale_controller.h"
#include "core/providers/session.h"
#include "core/providers/undo_history.h"
#include "core/update/update_service.h"
#include "features/settings/settings_logic.h"
#include "l10n/app_localizations.h"

namespace dravik {

SettingsModel::SettingsModel(QObject* parent)
    : SessionViewModel(parent)
{
}

SettingsModel::SettingsModel(Session& session, QObject* parent)
    : SettingsModel(parent)
{
    // A virtual call made while the base constructor runs would not reach this class's attached(),
    // so attaching waits for this body.
    attach(session);
}

SettingsModel::~SettingsModel() = default;

void SettingsModel::attached(Session&)
{
    watch(localeControllerProvider, [this] { emit languageChanged(); });
    watch(appVersionProvider, [this] { emit versionChanged(); });
    watch(budgetProvider, [this] { emit budgetsChanged(); });
}

QList<ChoiceOption> SettingsModel::languageOptions() const
{
    return settings::languageOptions(texts());
}

QString SettingsModel::language() const
{
    // The node's value is an optional inside an optional: the outer one is empty until loaded, the
    // inner one when nothing is stored. value_or flattens both to nothing, which selects "system".
    const std::optional<QString> stored
        = readNode(std::optional<QString>(), [](ProviderContainer& c) {
              return c.read(localeControllerProvider).valueOrNull().value_or(std::nullopt);
          });
    return settings::languageSegment(stored);
}

QString SettingsModel::version() const
{
    return lastOf(appVersionProvider, QString());
}

bool SettingsModel::budgetsLoaded() const
{
    // Tests that a value is there, not what it holds, so loaded budgets with no amount set still
    // count as loaded.
    return readNode(false,
        [](ProviderContainer& c) { return c.read(budgetProvider).valueOrNull().has_value(); });
}

QString SettingsModel::budgetText(const QString& currencyCode) const
{
    if (!session())
        return {};
    const Currency currency = currencyFromCode(currencyCode);
    // Budgets not loaded yet and a currency without a budget both give nothing here, hence an
    // empty text; budgetsLoaded() tells the two apart.
    const std::optional<std::int64_t> stored
        = readNode(std::optional<std::int64_t>(), [currency](ProviderContainer& c) {
              const auto budgets = c.read(budgetProvider).valueOrNull();
              return budgets ? budgets->find(currency) : std::nullopt;
          });
    return settings::budgetFieldText(stored);
}

void SettingsModel::chooseLanguage(const QString& segment)
{
    if (!session())
        return;
    // A choice that cannot be stored leaves the language, and so the selected segment, as
    // they were.
    session()->startBackground(container()
                                   ->controller(localeControllerProvider)
                                   .setLocale(settings::languageChoice(segment)));
}

QString SettingsModel::budgetInput(const QString& text) const
{
    return settings::budgetInput(text);
}

void SettingsModel::saveBudget(const QString& currencyCode, const QString& text)
{
    if (!session())
        return;
    // The write goes through the undo history, not straight to the budget controller. The text
    // "1500.50" is passed on as 150050 minor units, and "0" as nothing.
    session()->startBackground(
        container()
            ->read(undoHistoryProvider)
            ->setBudget(currencyFromCode(currencyCode), settings::budgetFromText(text)));
}

} // namespace dravik
