#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace dravik {

// The texts of the application in one language. Every visible text is one member; members
// that take arguments return the text with them inserted. Holds no state.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // The language code of this set: "en" or "ru".
    virtual QString localeName() const = 0;

    // Frame, shell and entry gate.
    virtual QString appTitle() const = 0;
    virtual QString feed() const = 0;
    virtual QString calendar() const = 0;
    virtual QString plans() const = 0;
    virtual QString stats() const = 0;
    virtual QString continueWithoutSigningIn() const = 0;

    // Language choice.
    virtual QString languageSystem() const = 0;
    virtual QString languageRussian() const = 0;
    virtual QString languageEnglish() const = 0;

    // Header buttons and their tooltips.
    virtual QString expenseButton() const = 0;
    virtual QString expenseShortcut() const = 0;
    virtual QString paymentButton() const = 0;
    virtual QString planButton() const = 0;
    // Also the tooltip of the recurring badge of an expense row.
    virtual QString recurringHint() const = 0;
    virtual QString planHint() const = 0;

    // Home feed.
    virtual QString emptyFeedTitle() const = 0;
    virtual QString emptyFeedMessage() const = 0;
    virtual QString today() const = 0;
    virtual QString yesterday() const = 0;
    // Followed by ":" on screen.
    virtual QString total() const = 0;
    // `month` is the formatted month name.
    virtual QString spentIn(const QString& month) const = 0;
    // `amount` is the formatted overrun.
    virtual QString overBudget(const QString& amount) const = 0;
    // `left` and `perDay` are formatted amounts.
    virtual QString budgetLeft(const QString& left, const QString& perDay) const = 0;
    virtual QString budgetTooltip() const = 0;
    virtual QString upcoming() const = 0;
    virtual QString upcomingTooltip() const = 0;
    virtual QString nothingScheduled() const = 0;
    virtual QString wishlistWithoutDate() const = 0;
    virtual QString recurringBadge() const = 0;

    // Quick-add sheet.
    virtual QString recurrenceOnce() const = 0;
    virtual QString recurrenceWeekly() const = 0;
    virtual QString recurrenceMonthly() const = 0;
    virtual QString recurrenceYearly() const = 0;
    virtual QString addExpense() const = 0;
    virtual QString editExpense() const = 0;
    virtual QString newPayment() const = 0;
    virtual QString recurringPayment() const = 0;
    virtual QString deleteAction() const = 0;
    virtual QString titleHint() const = 0;
    virtual QString noteHint() const = 0;
    virtual QString ruleExplanation() const = 0;
    virtual QString save() const = 0;
    // Followed by ": " and the day on the date pill of a rule.
    virtual QString firstPayment() const = 0;
    virtual QString makeRecurringTooltip() const = 0;
    virtual QString ruleEndTooltip() const = 0;
    // Followed by ": " and the last day, or ": —".
    virtual QString lastPayment() const = 0;
    // The date picker's year arrows.
    virtual QString previousYear() const = 0;
    virtual QString nextYear() const = 0;

    // Names a screen reader reads for controls that show only an icon or a value.
    virtual QString previousMonth() const = 0;
    virtual QString nextMonth() const = 0;
    virtual QString upcomingPlan() const = 0;
    virtual QString upcomingExpense() const = 0;
    virtual QString amountLabel() const = 0;
    virtual QString currencyRub() const = 0;
    virtual QString currencyUsd() const = 0;
    virtual QString dateLabel() const = 0;
    virtual QString repeatLabel() const = 0;
    virtual QString clearLastPayment() const = 0;
    virtual QString back() const = 0;

    // Settings.
    virtual QString settings() const = 0;
    // "v" and the version name.
    virtual QString versionLabel(const QString& version) const = 0;
    virtual QString language() const = 0;
    virtual QString monthlyBudget() const = 0;
    virtual QString monthlyBudgetNote() const = 0;
    virtual QString data() const = 0;
    virtual QString exportCsv() const = 0;
    virtual QString account() const = 0;
    virtual QString syncIdle() const = 0;
    virtual QString syncSyncing() const = 0;
    virtual QString syncOk() const = 0;
    virtual QString syncError() const = 0;
    virtual QString syncOffline() const = 0;
    virtual QString signedInAs(const QString& email) const = 0;
    virtual QString syncNow() const = 0;
    virtual QString signOut() const = 0;
    virtual QString notSignedIn() const = 0;
    virtual QString signInWithEmail() const = 0;
    virtual QString advanced() const = 0;
    virtual QString serverUrl() const = 0;

    // Sign-in.
    virtual QString signInTitle() const = 0;
    virtual QString signInExplanation() const = 0;
    virtual QString codeSentTo(const QString& email) const = 0;
    virtual QString emailLabel() const = 0;
    virtual QString getCode() const = 0;
    virtual QString codeFromEmail() const = 0;
    virtual QString signInButton() const = 0;
    virtual QString useDifferentEmail() const = 0;
    virtual QString sendCodeAgain() const = 0;
    // The label of a button while its request is under way.
    virtual QString busyLabel() const = 0;

    // Updates.
    virtual QString updateAvailable() const = 0;
    virtual QString update() const = 0;
    virtual QString upToDate() const = 0;
    virtual QString checkForUpdates() const = 0;
};

// Raised when a text set is asked for a language that has none: a programming error.
class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The supported language codes, in order: "en", "ru".
QStringList supportedLanguages();

// The language code of a locale name ("ru_UA", "ru-UA", "en_US.UTF-8", "iw"): lower case,
// without region, script or encoding, with outdated codes replaced ("iw" -> "he").
QString languageCodeOf(const QString& localeName);

// Whether the locale's language code has a text set.
bool isSupportedLocale(const QString& localeName);

// The text set of the locale's language code. Throws UnsupportedLocaleError for any other.
const AppLocalizations& lookupAppLocalizations(const QString& localeName);

// The text set of the locale's language, English for a language without one.
const AppLocalizations& appLocalizationsOrEnglish(const QString& localeName);

// The language to show: the requested code when one is given (English when it has no text
// set), else the first of the system's preferred locales whose language is supported, else
// English.
QString resolveLanguage(const std::optional<QString>& requested, const QStringList& systemLocales);

} // namespace dravik
