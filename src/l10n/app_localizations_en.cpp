/*
 * Supplies the English wording of the interface, one text per method. Most methods return a fixed
 * literal; a few join strings from the caller to fixed fragments. Those arguments go in exactly as
 * received, with no number, date or plural handling, so callers must pass text that is ready to
 * display. No method reads or changes any state, so they can be called in any order. textTable()
 * gathers texts through pointers to argument-free AppLocalizations members, so a text that takes
 * an argument does not fit there and needs a direct call.
 */
#include "l10n/app_localizations_en.h"

namespace dravik {

// A language code rather than a text to display; textTable() has no key for it.
QString AppLocalizationsEn::localeName() const
{
    return QStringLiteral("en");
}

QString AppLocalizationsEn::appTitle() const
{
    return QStringLiteral("Dravik Finance");
}

QString AppLocalizationsEn::feed() const
{
    return QStringLiteral("Feed");
}

QString AppLocalizationsEn::calendar() const
{
    return QStringLiteral("Calendar");
}

QString AppLocalizationsEn::plans() const
{
    return QStringLiteral("Plans");
}

QString AppLocalizationsEn::stats() const
{
    return QStringLiteral("Stats");
}

QString AppLocalizationsEn::continueWithoutSigningIn() const
{
    return QStringLiteral("Continue without signing in");
}

QString AppLocalizationsEn::languageSystem() const
{
    return QStringLiteral("System");
}

// Written in Russian even among the English texts, so that someone who reads only Russian can
// still find the language in a list.
QString AppLocalizationsEn::languageRussian() const
{
    return QStringLiteral("Русский");
}

QString AppLocalizationsEn::languageEnglish() const
{
    return QStringLiteral("English");
}

QString AppLocalizationsEn::expenseButton() const
{
    return QStringLiteral("Expense");
}

// Only the label of the shortcut. No key is bound here, so changing this text does not change
// which keys work.
QString AppLocalizationsEn::expenseShortcut() const
{
    return QStringLiteral("⌘N");
}

QString AppLocalizationsEn::paymentButton() const
{
    return QStringLiteral("Payment");
}

QString AppLocalizationsEn::planButton() const
{
    return QStringLiteral("Plan");
}

QString AppLocalizationsEn::recurringHint() const
{
    return QStringLiteral("Loan, rent, subscription — recorded automatically");
}

QString AppLocalizationsEn::planHint() const
{
    return QStringLiteral("Purchase intention — goes to the wishlist");
}

QString AppLocalizationsEn::emptyFeedTitle() const
{
    return QStringLiteral("No notes yet");
}

QString AppLocalizationsEn::emptyFeedMessage() const
{
    // The text names the "+" control, so it has to change if that control gets another symbol.
    return QStringLiteral("Tap + and write down your first expense — it takes 5 seconds.");
}

QString AppLocalizationsEn::today() const
{
    return QStringLiteral("Today");
}

QString AppLocalizationsEn::yesterday() const
{
    return QStringLiteral("Yesterday");
}

QString AppLocalizationsEn::total() const
{
    return QStringLiteral("Total");
}

// The month is appended unchanged after the trailing space of the literal: "May" gives "Spent in
// May". An empty month would leave "Spent in " with the space at its end.
QString AppLocalizationsEn::spentIn(const QString& month) const
{
    return QStringLiteral("Spent in ") + month;
}

// The amount must already carry its currency and grouping, and should be the excess itself,
// without a minus sign: "$20" gives "$20 over budget", while "-$20" would read "-$20 over budget".
QString AppLocalizationsEn::overBudget(const QString& amount) const
{
    // The copy gives the concatenation a string of its own to start from; the caller's amount
    // stays unchanged.
    return QString(amount) + QStringLiteral(" over budget");
}

// Both arguments are formatted amounts, and their order matters: the first is what remains, the
// second the daily share. "$300" and "$10" give "$300 left · $10/day". Nothing here divides or
// checks one against the other, so the caller must work out the daily figure, and since both are
// plain strings, swapping them still compiles.
QString AppLocalizationsEn::budgetLeft(const QString& left, const QString& perDay) const
{
    return QString(left) + QStringLiteral(" left · ") + perDay + QStringLiteral("/day");
}

// The word "Settings" repeats the text of settings(); rename the two together or the tooltip
// points to a name that the user cannot find.
QString AppLocalizationsEn::budgetTooltip() const
{
    return QStringLiteral("Monthly limit — set in Settings");
}

QString AppLocalizationsEn::upcoming() const
{
    return QStringLiteral("Upcoming");
}

QString AppLocalizationsEn::upcomingTooltip() const
{
    return QStringLiteral("Scheduled expenses, payments and plans of this month");
}

QString AppLocalizationsEn::nothingScheduled() const
{
    return QStringLiteral("Nothing scheduled this month");
}

QString AppLocalizationsEn::wishlistWithoutDate() const
{
    return QStringLiteral("Wishlist without a date");
}

QString AppLocalizationsEn::recurringBadge() const
{
    return QStringLiteral("recurring");
}

QString AppLocalizationsEn::recurrenceOnce() const
{
    return QStringLiteral("Once");
}

QString AppLocalizationsEn::recurrenceWeekly() const
{
    return QStringLiteral("Weekly");
}

QString AppLocalizationsEn::recurrenceMonthly() const
{
    return QStringLiteral("Monthly");
}

QString AppLocalizationsEn::recurrenceYearly() const
{
    return QStringLiteral("Yearly");
}

QString AppLocalizationsEn::addExpense() const
{
    return QStringLiteral("Add expense");
}

QString AppLocalizationsEn::editExpense() const
{
    return QStringLiteral("Edit expense");
}

QString AppLocalizationsEn::newPayment() const
{
    return QStringLiteral("New payment");
}

QString AppLocalizationsEn::recurringPayment() const
{
    return QStringLiteral("Recurring payment");
}

// Plain "delete" is a reserved word in C++ and cannot name a method. The key in textTable()
// follows the method name, so it is "deleteAction" too.
QString AppLocalizationsEn::deleteAction() const
{
    return QStringLiteral("Delete");
}

QString AppLocalizationsEn::titleHint() const
{
    return QStringLiteral("Spending goal");
}

QString AppLocalizationsEn::noteHint() const
{
    return QStringLiteral("Note (optional)");
}

// The wording promises users that editing a rule leaves recorded payments alone. If that behaviour
// changes, this text has to change with it.
QString AppLocalizationsEn::ruleExplanation() const
{
    // The compiler joins the two adjacent literals into one string. The space after "changes" is
    // what separates it from "payments".
    return QStringLiteral("Recorded automatically on its day. Editing the rule never changes "
                          "payments already recorded.");
}

QString AppLocalizationsEn::save() const
{
    return QStringLiteral("Save");
}

QString AppLocalizationsEn::firstPayment() const
{
    return QStringLiteral("First payment");
}

QString AppLocalizationsEn::makeRecurringTooltip() const
{
    return QStringLiteral("Make it a recurring payment");
}

QString AppLocalizationsEn::ruleEndTooltip() const
{
    return QStringLiteral("When the rule ends, e.g. the loan's final payment");
}

QString AppLocalizationsEn::lastPayment() const
{
    return QStringLiteral("Last payment");
}

QString AppLocalizationsEn::previousMonth() const
{
    return QStringLiteral("Previous month");
}

QString AppLocalizationsEn::nextMonth() const
{
    return QStringLiteral("Next month");
}

// Reads the same as planButton() here but is a separate text with its own key, so either wording
// can change without affecting the other.
QString AppLocalizationsEn::upcomingPlan() const
{
    return QStringLiteral("Plan");
}

QString AppLocalizationsEn::upcomingExpense() const
{
    return QStringLiteral("Scheduled expense");
}

QString AppLocalizationsEn::amountLabel() const
{
    return QStringLiteral("Amount");
}

QString AppLocalizationsEn::currencyRub() const
{
    return QStringLiteral("Roubles");
}

QString AppLocalizationsEn::currencyUsd() const
{
    return QStringLiteral("US dollars");
}

QString AppLocalizationsEn::dateLabel() const
{
    return QStringLiteral("Date");
}

QString AppLocalizationsEn::repeatLabel() const
{
    return QStringLiteral("Repeat");
}

QString AppLocalizationsEn::clearLastPayment() const
{
    return QStringLiteral("Clear the last payment");
}

QString AppLocalizationsEn::back() const
{
    return QStringLiteral("Back");
}

QString AppLocalizationsEn::previousYear() const
{
    return QStringLiteral("Previous year");
}

QString AppLocalizationsEn::nextYear() const
{
    return QStringLiteral("Next year");
}

QString AppLocalizationsEn::settings() const
{
    return QStringLiteral("Settings");
}

// Puts "v" directly before the argument: "1.2.0" gives "v1.2.0". Pass the bare number, since
// "v1.2.0" would come out as "vv1.2.0".
QString AppLocalizationsEn::versionLabel(const QString& version) const
{
    return QStringLiteral("v") + version;
}

// The label of the language setting, not the code of a language; for the code see localeName(). In
// textTable() this text is stored under "languageLabel", not under the method name.
QString AppLocalizationsEn::language() const
{
    return QStringLiteral("Language");
}

QString AppLocalizationsEn::monthlyBudget() const
{
    return QStringLiteral("Monthly budget");
}

// Tells the user that an empty field means no limit, which is different from a limit of zero. Keep
// the sentence in step with how the setting treats empty input.
QString AppLocalizationsEn::monthlyBudgetNote() const
{
    return QStringLiteral("Monthly limit per currency. Empty — no budget. Stored on this device.");
}

QString AppLocalizationsEn::data() const
{
    return QStringLiteral("Data");
}

QString AppLocalizationsEn::exportCsv() const
{
    return QStringLiteral("Export to CSV");
}

QString AppLocalizationsEn::account() const
{
    return QStringLiteral("Account");
}

QString AppLocalizationsEn::syncIdle() const
{
    return QStringLiteral("Not synced yet");
}

QString AppLocalizationsEn::syncSyncing() const
{
    return QStringLiteral("Syncing…");
}

QString AppLocalizationsEn::syncOk() const
{
    return QStringLiteral("Synced");
}

QString AppLocalizationsEn::syncError() const
{
    return QStringLiteral("Sync error");
}

QString AppLocalizationsEn::syncOffline() const
{
    return QStringLiteral("Offline — sign in to sync");
}

// The address is appended as given. An empty one would leave the sentence unfinished, so call this
// only when there is an account to show; notSignedIn() covers the other case.
QString AppLocalizationsEn::signedInAs(const QString& email) const
{
    return QStringLiteral("Signed in as ") + email;
}

QString AppLocalizationsEn::syncNow() const
{
    return QStringLiteral("Sync now");
}

QString AppLocalizationsEn::signOut() const
{
    return QStringLiteral("Sign out");
}

QString AppLocalizationsEn::notSignedIn() const
{
    return QStringLiteral("Not signed in — data stays on this device");
}

QString AppLocalizationsEn::signInWithEmail() const
{
    return QStringLiteral("Sign in with email");
}

QString AppLocalizationsEn::advanced() const
{
    return QStringLiteral("Advanced");
}

QString AppLocalizationsEn::serverUrl() const
{
    return QStringLiteral("Server URL");
}

// Same wording as signInButton(), kept apart under its own key so that a heading and a button can
// be worded differently.
QString AppLocalizationsEn::signInTitle() const
{
    return QStringLiteral("Sign in");
}

QString AppLocalizationsEn::signInExplanation() const
{
    // Adjacent literals again form one string; the space after "real time." keeps the two
    // sentences apart.
    return QStringLiteral("Sign in by email — your notes sync across your devices in real time. "
                          "You can also keep using the app offline.");
}

// The number of digits is part of the fixed text, not derived from the code that was sent. If the
// length of the code changes, this sentence must be edited as well.
QString AppLocalizationsEn::codeSentTo(const QString& email) const
{
    return QStringLiteral("We sent a 6-digit code to ") + email;
}

QString AppLocalizationsEn::emailLabel() const
{
    return QStringLiteral("Email");
}

QString AppLocalizationsEn::getCode() const
{
    return QStringLiteral("Get code");
}

QString AppLocalizationsEn::codeFromEmail() const
{
    return QStringLiteral("Code from email");
}

QString AppLocalizationsEn::signInButton() const
{
    return QStringLiteral("Sign in");
}

QString AppLocalizationsEn::useDifferentEmail() const
{
    return QStringLiteral("Use a different email");
}

QString AppLocalizationsEn::sendCodeAgain() const
{
    return QStringLiteral("Send code again");
}

// A single ellipsis character, not three full stops, and the same one that ends syncSyncing(). A
// comparison with "..." would not match.
QString AppLocalizationsEn::busyLabel() const
{
    return QStringLiteral("…");
}

QString AppLocalizationsEn::updateAvailable() const
{
    return QStringLiteral("Update available");
}

QString AppLocalizationsEn::update() const
{
    return QStringLiteral("Update");
}

QString AppLocalizationsEn::upToDate() const
{
    return QStringLiteral("You're on the latest version");
}

QString AppLocalizationsEn::checkForUpdates() const
{
    return QStringLiteral("Check for updates");
}

} // namespace dravik
