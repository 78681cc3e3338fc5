/*
 * Copies a fixed set of localized texts into a property map, so that QML reads them as properties
 * and its bindings follow a change of language. The constructor loads English, and setLanguage
 * then overwrites the same keys.
 */
#include "features/expenses/expense_texts.h"

#include "l10n/app_localizations.h"

namespace dravik {

// Passing `this` to the base lets the property map work with the subclass's own meta-object, which
// `language` needs to stay a declared property beside the dynamic ones.
ExpenseTexts::ExpenseTexts(QObject* parent)
    : QQmlPropertyMap(this, parent)
{
    setLanguage(QStringLiteral("en"));
}

void ExpenseTexts::setLanguage(const QString& code)
{
    // Codes other than "ru" become "en" before the comparison, so going from "en" to "de" changes
    // nothing and sends no signal.
    const QString lang = code == QLatin1String("ru") ? code : QStringLiteral("en");
    if (lang == language_ && !keys().isEmpty())
        return;
    language_ = lang;
    const AppLocalizations& t = lookupAppLocalizations(lang);
    const std::pair<const char*, QString> texts[] = {
        {"feed", t.feed()},
        {"expenseButton", t.expenseButton()},
        {"expenseShortcut", t.expenseShortcut()},
        {"recurringHint", t.recurringHint()},
        {"emptyFeedTitle", t.emptyFeedTitle()},
        {"emptyFeedMessage", t.emptyFeedMessage()},
        {"today", t.today()},
        {"total", t.total()},
        {"budgetTooltip", t.budgetTooltip()},
        {"upcoming", t.upcoming()},
        {"upcomingTooltip", t.upcomingTooltip()},
        {"nothingScheduled", t.nothingScheduled()},
        {"wishlistWithoutDate", t.wishlistWithoutDate()},
        {"recurringBadge", t.recurringBadge()},
        {"deleteAction", t.deleteAction()},
        {"titleHint", t.titleHint()},
        {"noteHint", t.noteHint()},
        {"ruleExplanation", t.ruleExplanation()},
        {"save", t.save()},
        {"makeRecurringTooltip", t.makeRecurringTooltip()},
        {"ruleEndTooltip", t.ruleEndTooltip()},
        {"previousMonth", t.previousMonth()},
        {"nextMonth", t.nextMonth()},
        {"amountLabel", t.amountLabel()},
        {"dateLabel", t.dateLabel()},
        {"repeatLabel", t.repeatLabel()},
        {"clearLastPayment", t.clearLastPayment()},
        {"previousYear", t.previousYear()},
        {"nextYear", t.nextYear()},
    };
    for (const auto& [key, text] : texts)
        insert(QString::fromLatin1(key), text);
    // Sent after the last insert, so a handler finds the whole set in the new language.
    emit languageChanged();
}

} // namespace dravik
