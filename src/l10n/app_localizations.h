#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class QTranslator;

// The catalogue context of a class's tr() texts. lupdate reads it as Q_DECLARE_TR_FUNCTIONS
// (its -tr-function-alias in CMakeLists.txt), so the context in the .ts is the one looked up.
#define DRAVIK_TEXT_CONTEXT(context) static constexpr const char* textContext = #context;

namespace dravik {

// The texts of the application in one language: every visible text is one member. The
// English text is written here and the Russian one in dravik_ru.ts; members that take
// arguments return the text with them inserted. A set is a small value naming its catalogue,
// so QML reads it whole (Texts.set.feed) and English and Russian sets coexist.
class AppLocalizations {
    Q_GADGET
    DRAVIK_TEXT_CONTEXT(AppLocalizations)

public:
    // The English set: the source texts.
    AppLocalizations() = default;

    // The language code of this set: "en" or "ru".
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    QString localeName() const { return localeName_; }

    // Frame, shell and entry gate.
    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    QString appTitle() const { return QStringLiteral("Dravik Finance"); }
    Q_PROPERTY(QString feed READ feed CONSTANT)
    QString feed() const { return tr("Feed"); }
    Q_PROPERTY(QString calendar READ calendar CONSTANT)
    QString calendar() const { return tr("Calendar"); }
    Q_PROPERTY(QString plans READ plans CONSTANT)
    QString plans() const { return tr("Plans"); }
    Q_PROPERTY(QString stats READ stats CONSTANT)
    QString stats() const { return tr("Stats"); }
    Q_PROPERTY(QString continueWithoutSigningIn READ continueWithoutSigningIn CONSTANT)
    QString continueWithoutSigningIn() const { return tr("Continue without signing in"); }

    // Language choice. Each language is named in itself.
    Q_PROPERTY(QString languageSystem READ languageSystem CONSTANT)
    QString languageSystem() const { return tr("System"); }
    Q_PROPERTY(QString languageRussian READ languageRussian CONSTANT)
    QString languageRussian() const { return QStringLiteral("Русский"); }
    Q_PROPERTY(QString languageEnglish READ languageEnglish CONSTANT)
    QString languageEnglish() const { return QStringLiteral("English"); }

    // Header buttons and their tooltips.
    Q_PROPERTY(QString expenseButton READ expenseButton CONSTANT)
    QString expenseButton() const { return tr("Expense"); }
    Q_PROPERTY(QString expenseShortcut READ expenseShortcut CONSTANT)
    // The platform's own writing of the shortcut: "Ctrl+N" on Linux, "⌘N" on macOS.
    QString expenseShortcut() const;
    Q_PROPERTY(QString paymentButton READ paymentButton CONSTANT)
    QString paymentButton() const { return tr("Payment"); }
    Q_PROPERTY(QString planButton READ planButton CONSTANT)
    QString planButton() const { return tr("Plan"); }
    // Also the tooltip of the recurring badge of an expense row.
    Q_PROPERTY(QString recurringHint READ recurringHint CONSTANT)
    QString recurringHint() const
    {
        return tr("Loan, rent, subscription — recorded automatically");
    }
    Q_PROPERTY(QString planHint READ planHint CONSTANT)
    QString planHint() const { return tr("Purchase intention — goes to the wishlist"); }

    // Home feed.
    Q_PROPERTY(QString emptyFeedTitle READ emptyFeedTitle CONSTANT)
    QString emptyFeedTitle() const { return tr("No notes yet"); }
    Q_PROPERTY(QString emptyFeedMessage READ emptyFeedMessage CONSTANT)
    QString emptyFeedMessage() const
    {
        return tr("Tap + and write down your first expense — it takes 5 seconds.");
    }
    Q_PROPERTY(QString today READ today CONSTANT)
    QString today() const { return tr("Today"); }
    Q_PROPERTY(QString yesterday READ yesterday CONSTANT)
    QString yesterday() const { return tr("Yesterday"); }
    // Followed by ":" on screen.
    Q_PROPERTY(QString total READ total CONSTANT)
    QString total() const { return tr("Total"); }
    // `month` is the formatted month name.
    Q_INVOKABLE QString spentIn(const QString& month) const { return tr("Spent in %1").arg(month); }
    // `amount` is the formatted overrun.
    Q_INVOKABLE QString overBudget(const QString& amount) const
    {
        return tr("%1 over budget").arg(amount);
    }
    // `left` and `perDay` are formatted amounts.
    Q_INVOKABLE QString budgetLeft(const QString& left, const QString& perDay) const
    {
        return tr("%1 left · %2/day").arg(left, perDay);
    }
    Q_PROPERTY(QString budgetTooltip READ budgetTooltip CONSTANT)
    QString budgetTooltip() const { return tr("Monthly limit — set in Settings"); }
    Q_PROPERTY(QString upcoming READ upcoming CONSTANT)
    QString upcoming() const { return tr("Upcoming"); }
    Q_PROPERTY(QString upcomingTooltip READ upcomingTooltip CONSTANT)
    QString upcomingTooltip() const
    {
        return tr("Scheduled expenses, payments and plans of this month");
    }
    Q_PROPERTY(QString nothingScheduled READ nothingScheduled CONSTANT)
    QString nothingScheduled() const { return tr("Nothing scheduled this month"); }
    Q_PROPERTY(QString wishlistWithoutDate READ wishlistWithoutDate CONSTANT)
    QString wishlistWithoutDate() const { return tr("Wishlist without a date"); }
    Q_PROPERTY(QString recurringBadge READ recurringBadge CONSTANT)
    QString recurringBadge() const { return tr("recurring"); }

    // Calendar.
    Q_PROPERTY(QString noExpensesThisMonth READ noExpensesThisMonth CONSTANT)
    QString noExpensesThisMonth() const { return tr("No expenses this month yet."); }

    // Quick-add sheet.
    Q_PROPERTY(QString recurrenceOnce READ recurrenceOnce CONSTANT)
    QString recurrenceOnce() const { return tr("Once"); }
    Q_PROPERTY(QString recurrenceWeekly READ recurrenceWeekly CONSTANT)
    QString recurrenceWeekly() const { return tr("Weekly"); }
    Q_PROPERTY(QString recurrenceMonthly READ recurrenceMonthly CONSTANT)
    QString recurrenceMonthly() const { return tr("Monthly"); }
    Q_PROPERTY(QString recurrenceYearly READ recurrenceYearly CONSTANT)
    QString recurrenceYearly() const { return tr("Yearly"); }
    Q_PROPERTY(QString addExpense READ addExpense CONSTANT)
    QString addExpense() const { return tr("Add expense"); }
    Q_PROPERTY(QString editExpense READ editExpense CONSTANT)
    QString editExpense() const { return tr("Edit expense"); }
    Q_PROPERTY(QString newPayment READ newPayment CONSTANT)
    QString newPayment() const { return tr("New payment"); }
    Q_PROPERTY(QString recurringPayment READ recurringPayment CONSTANT)
    QString recurringPayment() const { return tr("Recurring payment"); }
    Q_PROPERTY(QString deleteAction READ deleteAction CONSTANT)
    QString deleteAction() const { return tr("Delete"); }
    Q_PROPERTY(QString titleHint READ titleHint CONSTANT)
    QString titleHint() const { return tr("Spending goal"); }
    Q_PROPERTY(QString noteHint READ noteHint CONSTANT)
    QString noteHint() const { return tr("Note (optional)"); }
    Q_PROPERTY(QString ruleExplanation READ ruleExplanation CONSTANT)
    QString ruleExplanation() const
    {
        return tr("Recorded automatically on its day. Editing the rule never changes payments "
                  "already recorded.");
    }
    Q_PROPERTY(QString save READ save CONSTANT)
    QString save() const { return tr("Save"); }
    // After saving an expense to a month other than the one on show; `day` is "d MMMM",
    // with the year when it is not this year's.
    Q_INVOKABLE QString savedTo(const QString& day) const { return tr("Saved to %1").arg(day); }
    // The message bar's button that brings that month on show.
    Q_PROPERTY(QString showAction READ showAction CONSTANT)
    QString showAction() const { return tr("Show"); }
    // After a paste longer than a title or note field takes.
    Q_PROPERTY(QString textShortened READ textShortened CONSTANT)
    QString textShortened() const { return tr("Too long: the text was shortened"); }
    // Followed by ": " and the day on the date pill of a rule.
    Q_PROPERTY(QString firstPayment READ firstPayment CONSTANT)
    QString firstPayment() const { return tr("First payment"); }
    Q_PROPERTY(QString makeRecurringTooltip READ makeRecurringTooltip CONSTANT)
    QString makeRecurringTooltip() const { return tr("Make it a recurring payment"); }
    Q_PROPERTY(QString ruleEndTooltip READ ruleEndTooltip CONSTANT)
    QString ruleEndTooltip() const
    {
        return tr("When the rule ends, e.g. the loan's final payment");
    }
    // Followed by ": " and the last day, or ": —".
    Q_PROPERTY(QString lastPayment READ lastPayment CONSTANT)
    QString lastPayment() const { return tr("Last payment"); }
    // The date picker's year arrows.
    Q_PROPERTY(QString previousYear READ previousYear CONSTANT)
    QString previousYear() const { return tr("Previous year"); }
    Q_PROPERTY(QString nextYear READ nextYear CONSTANT)
    QString nextYear() const { return tr("Next year"); }

    // Names a screen reader reads for controls that show only an icon or a value.
    Q_PROPERTY(QString previousMonth READ previousMonth CONSTANT)
    QString previousMonth() const { return tr("Previous month"); }
    Q_PROPERTY(QString nextMonth READ nextMonth CONSTANT)
    QString nextMonth() const { return tr("Next month"); }
    Q_PROPERTY(QString upcomingPlan READ upcomingPlan CONSTANT)
    QString upcomingPlan() const { return tr("Plan"); }
    Q_PROPERTY(QString upcomingExpense READ upcomingExpense CONSTANT)
    QString upcomingExpense() const { return tr("Scheduled expense"); }
    Q_PROPERTY(QString amountLabel READ amountLabel CONSTANT)
    QString amountLabel() const { return tr("Amount"); }
    Q_PROPERTY(QString currencyRub READ currencyRub CONSTANT)
    QString currencyRub() const { return tr("Roubles"); }
    Q_PROPERTY(QString currencyUsd READ currencyUsd CONSTANT)
    QString currencyUsd() const { return tr("US dollars"); }
    Q_PROPERTY(QString dateLabel READ dateLabel CONSTANT)
    QString dateLabel() const { return tr("Date"); }
    Q_PROPERTY(QString repeatLabel READ repeatLabel CONSTANT)
    QString repeatLabel() const { return tr("Repeat"); }
    Q_PROPERTY(QString clearLastPayment READ clearLastPayment CONSTANT)
    QString clearLastPayment() const { return tr("Clear the last payment"); }
    Q_PROPERTY(QString back READ back CONSTANT)
    QString back() const { return tr("Back"); }

    // Plans section and its sheets.
    Q_PROPERTY(QString plansTitle READ plansTitle CONSTANT)
    QString plansTitle() const { return tr("Plans & wishlist"); }
    Q_PROPERTY(QString priorityMust READ priorityMust CONSTANT)
    QString priorityMust() const { return tr("Must do"); }
    Q_PROPERTY(QString priorityShould READ priorityShould CONSTANT)
    QString priorityShould() const { return tr("Should do"); }
    Q_PROPERTY(QString priorityNice READ priorityNice CONSTANT)
    QString priorityNice() const { return tr("Nice to have"); }
    Q_PROPERTY(QString recurringPayments READ recurringPayments CONSTANT)
    QString recurringPayments() const { return tr("Recurring payments"); }
    Q_PROPERTY(QString noPaymentsYet READ noPaymentsYet CONSTANT)
    QString noPaymentsYet() const { return tr("No payments yet"); }
    Q_PROPERTY(QString nothingPlanned READ nothingPlanned CONSTANT)
    QString nothingPlanned() const { return tr("Nothing planned. Add what you need to buy."); }
    Q_PROPERTY(QString purchased READ purchased CONSTANT)
    QString purchased() const { return tr("Purchased"); }
    // `day` is "d MMMM".
    Q_INVOKABLE QString nextPaymentOn(const QString& day) const
    {
        return tr("next — %1").arg(day);
    }
    // `day` is "d MMM yyyy".
    Q_INVOKABLE QString paymentsUntil(const QString& day) const { return tr("Until %1").arg(day); }
    Q_PROPERTY(QString addPlan READ addPlan CONSTANT)
    QString addPlan() const { return tr("Add plan"); }
    Q_PROPERTY(QString markPurchasedQuestion READ markPurchasedQuestion CONSTANT)
    QString markPurchasedQuestion() const { return tr("Mark as purchased?"); }
    // The check circle of an open plan, for screen readers; `title` is the plan's.
    Q_INVOKABLE QString markPurchased(const QString& title) const
    {
        return tr("Mark “%1” as purchased").arg(title);
    }
    Q_PROPERTY(QString priorityLabel READ priorityLabel CONSTANT)
    QString priorityLabel() const { return tr("Priority"); }

    // Statistics section: its own title, longer than the shell's "Stats".
    Q_PROPERTY(QString statistics READ statistics CONSTANT)
    QString statistics() const { return tr("Statistics"); }
    Q_PROPERTY(QString stillPlanned READ stillPlanned CONSTANT)
    QString stillPlanned() const { return tr("Still planned"); }
    // The label of a bar whose expenses have no tag, or whose tag is gone.
    Q_PROPERTY(QString noTag READ noTag CONSTANT)
    QString noTag() const { return tr("No tag"); }

    // Settings.
    Q_PROPERTY(QString settings READ settings CONSTANT)
    QString settings() const { return tr("Settings"); }
    // "v" and the version name.
    Q_INVOKABLE QString versionLabel(const QString& version) const
    {
        return QStringLiteral("v") + version;
    }
    Q_PROPERTY(QString language READ language CONSTANT)
    QString language() const { return tr("Language"); }
    Q_PROPERTY(QString monthlyBudget READ monthlyBudget CONSTANT)
    QString monthlyBudget() const { return tr("Monthly budget"); }
    Q_PROPERTY(QString monthlyBudgetNote READ monthlyBudgetNote CONSTANT)
    QString monthlyBudgetNote() const
    {
        return tr("Monthly limit per currency. Empty — no budget. Stored on this device.");
    }
    Q_PROPERTY(QString data READ data CONSTANT)
    QString data() const { return tr("Data"); }
    Q_PROPERTY(QString exportCsv READ exportCsv CONSTANT)
    QString exportCsv() const { return tr("Export to CSV"); }
    Q_PROPERTY(QString account READ account CONSTANT)
    QString account() const { return tr("Account"); }
    Q_PROPERTY(QString syncIdle READ syncIdle CONSTANT)
    QString syncIdle() const { return tr("Not synced yet"); }
    Q_PROPERTY(QString syncSyncing READ syncSyncing CONSTANT)
    QString syncSyncing() const { return tr("Syncing…"); }
    Q_PROPERTY(QString syncOk READ syncOk CONSTANT)
    QString syncOk() const { return tr("Synced"); }
    Q_PROPERTY(QString syncError READ syncError CONSTANT)
    QString syncError() const { return tr("Sync error"); }
    Q_PROPERTY(QString syncOffline READ syncOffline CONSTANT)
    QString syncOffline() const { return tr("Offline — sign in to sync"); }
    Q_INVOKABLE QString signedInAs(const QString& email) const
    {
        return tr("Signed in as %1").arg(email);
    }
    Q_PROPERTY(QString syncNow READ syncNow CONSTANT)
    QString syncNow() const { return tr("Sync now"); }
    Q_PROPERTY(QString signOut READ signOut CONSTANT)
    QString signOut() const { return tr("Sign out"); }
    Q_PROPERTY(QString notSignedIn READ notSignedIn CONSTANT)
    QString notSignedIn() const { return tr("Not signed in — data stays on this device"); }
    Q_PROPERTY(QString signInWithEmail READ signInWithEmail CONSTANT)
    QString signInWithEmail() const { return tr("Sign in with email"); }
    Q_PROPERTY(QString advanced READ advanced CONSTANT)
    QString advanced() const { return tr("Advanced"); }
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    QString serverUrl() const { return tr("Server URL"); }
    // An example address, the same in both languages.
    Q_PROPERTY(QString serverUrlHint READ serverUrlHint CONSTANT)
    QString serverUrlHint() const { return QStringLiteral("https://sync.example.com"); }
    // The spoken name of a budget field: its currency's sign follows.
    Q_INVOKABLE QString budgetIn(const QString& symbol) const
    {
        return tr("Monthly budget, %1").arg(symbol);
    }
    // Asked before an export replaces a file; `name` is the file's name.
    Q_INVOKABLE QString replaceQuestion(const QString& name) const
    {
        return tr("“%1” already exists. Replace it?").arg(name);
    }
    Q_PROPERTY(QString replace READ replace CONSTANT)
    QString replace() const { return tr("Replace"); }
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    QString cancel() const { return tr("Cancel"); }
    // The message after an export: the button's label and a check mark.
    Q_PROPERTY(QString exportDone READ exportDone CONSTANT)
    QString exportDone() const { return exportCsv() + QStringLiteral(" ✓"); }

    // Sign-in.
    Q_PROPERTY(QString signInTitle READ signInTitle CONSTANT)
    QString signInTitle() const { return tr("Sign in", "screen title"); }
    Q_PROPERTY(QString signInExplanation READ signInExplanation CONSTANT)
    QString signInExplanation() const
    {
        return tr("Sign in by email — your notes sync across your devices in real time. You can "
                  "also keep using the app offline.");
    }
    Q_INVOKABLE QString codeSentTo(const QString& email) const
    {
        return tr("We sent a 6-digit code to %1").arg(email);
    }
    Q_PROPERTY(QString emailLabel READ emailLabel CONSTANT)
    QString emailLabel() const { return tr("Email"); }
    Q_PROPERTY(QString getCode READ getCode CONSTANT)
    QString getCode() const { return tr("Get code"); }
    Q_PROPERTY(QString codeFromEmail READ codeFromEmail CONSTANT)
    QString codeFromEmail() const { return tr("Code from email"); }
    Q_PROPERTY(QString signInButton READ signInButton CONSTANT)
    QString signInButton() const { return tr("Sign in", "button"); }
    Q_PROPERTY(QString useDifferentEmail READ useDifferentEmail CONSTANT)
    QString useDifferentEmail() const { return tr("Use a different email"); }
    Q_PROPERTY(QString sendCodeAgain READ sendCodeAgain CONSTANT)
    QString sendCodeAgain() const { return tr("Send code again"); }
    // The label of a button while its request is under way.
    Q_PROPERTY(QString busyLabel READ busyLabel CONSTANT)
    QString busyLabel() const { return QStringLiteral("…"); }

    // Updates.
    Q_PROPERTY(QString updateAvailable READ updateAvailable CONSTANT)
    QString updateAvailable() const { return tr("Update available"); }
    Q_PROPERTY(QString update READ update CONSTANT)
    QString update() const { return tr("Update"); }
    Q_PROPERTY(QString upToDate READ upToDate CONSTANT)
    QString upToDate() const { return tr("You're on the latest version"); }
    Q_PROPERTY(QString checkForUpdates READ checkForUpdates CONSTANT)
    QString checkForUpdates() const { return tr("Check for updates"); }
    // The update framework's own window.
    Q_PROPERTY(QString updateWindowTitle READ updateWindowTitle CONSTANT)
    QString updateWindowTitle() const { return tr("Software update"); }
    Q_PROPERTY(QString newVersionAvailable READ newVersionAvailable CONSTANT)
    QString newVersionAvailable() const { return tr("A new version is available"); }
    Q_INVOKABLE QString newVersionDetails(const QString& version, const QString& installed) const
    {
        return tr("Dravik Finance %1 is out — you have %2.").arg(version, installed);
    }
    Q_INVOKABLE QString latestVersionDetails(const QString& installed) const
    {
        return tr("Dravik Finance %1 is the newest version.").arg(installed);
    }
    Q_PROPERTY(QString openReleasePage READ openReleasePage CONSTANT)
    QString openReleasePage() const { return tr("Open release page"); }
    Q_PROPERTY(QString later READ later CONSTANT)
    QString later() const { return tr("Later"); }
    Q_PROPERTY(QString close READ close CONSTANT)
    QString close() const { return tr("Close"); }

protected:
    // A set whose texts come from `catalogue`; texts missing there stay English.
    AppLocalizations(QString localeName, const QTranslator* catalogue);

private:
    // `source` in this set's language; lupdate collects the English of every call.
    QString tr(const char* source, const char* disambiguation = nullptr) const;

    QString localeName_ = QStringLiteral("en");
    const QTranslator* catalogue_ = nullptr;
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
