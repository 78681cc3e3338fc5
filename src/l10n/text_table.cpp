/*
 * Turns a language code into a hash of display texts that can be looked up by name. A static list
 * pairs each key with a pointer to an AppLocalizations member; a call picks the object for the
 * code, runs each listed member on it and stores the result. The hash holds finished strings, not
 * links to the methods, so it does not follow a later change of language: call textTable() again
 * with the new code and replace the old hash.
 */
#include "l10n/text_table.h"

#include "l10n/app_localizations.h"

namespace dravik {

namespace {
using Text = QString (AppLocalizations::*)() const;
// One row of the list: the name to look up and the member that produces the text. The list depends
// on no language, because a member pointer names a method without naming an object. Only const
// methods that take no argument and return QString fit, so a row for spentIn(), for example, would
// not compile.
struct Entry {
    // Points to a string literal, so nothing has to be freed. Keep keys to ASCII: they are decoded
    // as Latin-1, one character per byte, so an accented letter saved as UTF-8 would turn into two
    // characters. Keys must also be unique, as a later row replaces an earlier one with the same
    // key.
    const char* key;
    // Called without a null check, so each row must name a member.
    Text text;
};
} // namespace

// Returns a new hash by value, which the caller may keep or change without affecting later calls.
// With the English texts, "signOut" maps to "Sign out". The compiler checks the member in a row
// but not the spelling of its key, so a mistyped key still builds and shows up only when a lookup
// finds nothing.
QVariantHash textTable(const QString& code)
{
    // Every text without arguments, under its member's name ("language", the label of the
    // language setting, is "languageLabel": `Tr.language` is the code in effect).
    static const Entry entries[] = {
        {"appTitle", &AppLocalizations::appTitle},
        {"feed", &AppLocalizations::feed},
        {"calendar", &AppLocalizations::calendar},
        {"plans", &AppLocalizations::plans},
        {"stats", &AppLocalizations::stats},
        {"continueWithoutSigningIn", &AppLocalizations::continueWithoutSigningIn},
        {"languageSystem", &AppLocalizations::languageSystem},
        {"languageRussian", &AppLocalizations::languageRussian},
        {"languageEnglish", &AppLocalizations::languageEnglish},
        {"expenseButton", &AppLocalizations::expenseButton},
        {"expenseShortcut", &AppLocalizations::expenseShortcut},
        {"paymentButton", &AppLocalizations::paymentButton},
        {"planButton", &AppLocalizations::planButton},
        {"recurringHint", &AppLocalizations::recurringHint},
        {"planHint", &AppLocalizations::planHint},
        {"emptyFeedTitle", &AppLocalizations::emptyFeedTitle},
        {"emptyFeedMessage", &AppLocalizations::emptyFeedMessage},
        {"today", &AppLocalizations::today},
        {"yesterday", &AppLocalizations::yesterday},
        {"total", &AppLocalizations::total},
        {"budgetTooltip", &AppLocalizations::budgetTooltip},
        {"upcoming", &AppLocalizations::upcoming},
        {"upcomingTooltip", &AppLocalizations::upcomingTooltip},
        {"nothingScheduled", &AppLocalizations::nothingScheduled},
        {"wishlistWithoutDate", &AppLocalizations::wishlistWithoutDate},
        {"recurringBadge", &AppLocalizations::recurringBadge},
        {"recurrenceOnce", &AppLocalizations::recurrenceOnce},
        {"recurrenceWeekly", &AppLocalizations::recurrenceWeekly},
        {"recurrenceMonthly", &AppLocalizations::recurrenceMonthly},
        {"recurrenceYearly", &AppLocalizations::recurrenceYearly},
        {"addExpense", &AppLocalizations::addExpense},
        {"editExpense", &AppLocalizations::editExpense},
        {"newPayment", &AppLocalizations::newPayment},
        {"recurringPayment", &AppLocalizations::recurringPayment},
        {"deleteAction", &AppLocalizations::deleteAction},
        {"titleHint", &AppLocalizations::titleHint},
        {"noteHint", &AppLocalizations::noteHint},
        {"ruleExplanation", &AppLocalizations::ruleExplanation},
        {"save", &AppLocalizations::save},
        {"firstPayment", &AppLocalizations::firstPayment},
        {"makeRecurringTooltip", &AppLocalizations::makeRecurringTooltip},
        {"ruleEndTooltip", &AppLocalizations::ruleEndTooltip},
        {"lastPayment", &AppLocalizations::lastPayment},
        {"previousMonth", &AppLocalizations::previousMonth},
        {"nextMonth", &AppLocalizations::nextMonth},
        {"upcomingPlan", &AppLocalizations::upcomingPlan},
        {"upcomingExpense", &AppLocalizations::upcomingExpense},
        {"amountLabel", &AppLocalizations::amountLabel},
        {"currencyRub", &AppLocalizations::currencyRub},
        {"currencyUsd", &AppLocalizations::currencyUsd},
        {"dateLabel", &AppLocalizations::dateLabel},
        {"repeatLabel", &AppLocalizations::repeatLabel},
        {"clearLastPayment", &AppLocalizations::clearLastPayment},
        {"back", &AppLocalizations::back},
        {"settings", &AppLocalizations::settings},
        {"languageLabel", &AppLocalizations::language},
        {"monthlyBudget", &AppLocalizations::monthlyBudget},
        {"monthlyBudgetNote", &AppLocalizations::monthlyBudgetNote},
        {"data", &AppLocalizations::data},
        {"exportCsv", &AppLocalizations::exportCsv},
        {"account", &AppLocalizations::account},
        {"syncIdle", &AppLocalizations::syncIdle},
        {"syncSyncing", &AppLocalizations::syncSyncing},
        {"syncOk", &AppLocalizations::syncOk},
        {"syncError", &AppLocalizations::syncError},
        {"syncOffline", &AppLocalizations::syncOffline},
        {"syncNow", &AppLocalizations::syncNow},
        {"signOut", &AppLocalizations::signOut},
        {"notSignedIn", &AppLocalizations::notSignedIn},
        {"signInWithEmail", &AppLocalizations::signInWithEmail},
        {"advanced", &AppLocalizations::advanced},
        {"serverUrl", &AppLocalizations::serverUrl},
        {"signInTitle", &AppLocalizations::signInTitle},
        {"signInExplanation", &AppLocalizations::signInExplanation},
        {"emailLabel", &AppLocalizations::emailLabel},
        {"getCode", &AppLocalizations::getCode},
        {"codeFromEmail", &AppLocalizations::codeFromEmail},
        {"signInButton", &AppLocalizations::signInButton},
        {"useDifferentEmail", &AppLocalizations::useDifferentEmail},
        {"sendCodeAgain", &AppLocalizations::sendCodeAgain},
        {"busyLabel", &AppLocalizations::busyLabel},
        {"updateAvailable", &AppLocalizations::updateAvailable},
        {"update", &AppLocalizations::update},
        {"upToDate", &AppLocalizations::upToDate},
        {"checkForUpdates", &AppLocalizations::checkForUpdates},
    };
    // Resolved once, before the loop, so that the whole table comes from one object. It is held by
    // reference: nothing is copied or owned here, and the object has to stay alive until the loop
    // ends.
    const AppLocalizations& l10n = appLocalizationsOrEnglish(code);
    QVariantHash table;
    // The parentheses around l10n.*e.text are required, because a call binds more tightly than the
    // member pointer operator. The row "languageLabel", for instance, calls language() on l10n and
    // stores its QString as a QVariant.
    for (const Entry& e : entries)
        table.insert(QString::fromLatin1(e.key), (l10n.*e.text)());
    // A hash keeps no useful order, so read it by key rather than relying on the order of the
    // rows. Looking up an absent key with value() gives an invalid QVariant, not an error.
    return table;
}

} // namespace dravik
