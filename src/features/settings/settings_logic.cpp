/*
 * Holds the settings page's conversions between stored values and what the page shows, as
 * functions without state. Budgets go from minor units to field text and back through
 * Money::parse. Language choices map to segments and back, and sync statuses map to a text and a
 * tone.
 */
#include "features/settings/settings_logic.h"

#include "core/utils/money.h"
#include "l10n/app_localizations.h"


namespace dravik::settings {

QString budgetFieldText(std::optional<std::int64_t> amountMinor)
{
    if (!amountMinor)
        return {};
    const std::int64_t v = *amountMinor;
    if (v % 100 == 0)
        return QString::number(v / 100);
    // The cents are padded to two digits: 1205 gives "12.05", where "12.5" would read as 50 cents.
    return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
}

QString budgetInput(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // Filters characters without checking the amount: "1 500,50 USD" keeps its digits, spaces and
    // comma, while "-5" becomes "5".
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c.isSpace() || c == u'.' || c == u',')
            kept += c;
    return kept;
}

std::optional<std::int64_t> budgetFromText(const QString& text)
{
    const std::optional<std::int64_t> amount = Money::parse(text);
    if (!amount || *amount <= 0)
        return std::nullopt;
    return amount;
}

QString languageSegment(const std::optional<QString>& stored)
{
    // An empty optional equals neither string, so it falls through to "system", as a stored "de"
    // does.
    if (stored == QStringLiteral("ru") || stored == QStringLiteral("en"))
        return *stored;
    return QStringLiteral("system");
}

std::optional<QString> languageChoice(const QString& segment)
{
    if (segment == u"ru" || segment == u"en")
        return segment;
    return std::nullopt;
}

QList<ChoiceOption> languageOptions(const AppLocalizations& texts)
{
    return {
        {QStringLiteral("system"), texts.languageSystem()},
        {QStringLiteral("ru"), texts.languageRussian()},
        {QStringLiteral("en"), texts.languageEnglish()},
    };
}

QString syncStatusText(SyncStatus status, const AppLocalizations& texts)
{
    switch (status) {
    case SyncStatus::idle:
        return texts.syncIdle();
    case SyncStatus::syncing:
        return texts.syncSyncing();
    case SyncStatus::ok:
        return texts.syncOk();
    case SyncStatus::error:
        return texts.syncError();
    case SyncStatus::offline:
        return texts.syncOffline();
    }
    // Reached only by a value outside the listed ones. With no default case, compilers that warn
    // about unhandled enum values can point out a new status.
    return texts.syncIdle();
}

QString syncStatusTone(SyncStatus status)
{
    switch (status) {
    case SyncStatus::ok:
        return QStringLiteral("accent");
    case SyncStatus::error:
        return QStringLiteral("rose");
    default:
        return QStringLiteral("muted");
    }
}

} // namespace dravik::settings
