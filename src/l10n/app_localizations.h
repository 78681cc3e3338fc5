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
    // Names of groups of choices and of pickers, for screen readers.
    Q_PROPERTY(QString currencyLabel READ currencyLabel CONSTANT)
    QString currencyLabel() const { return tr("Currency"); }
    Q_PROPERTY(QString tagLabel READ tagLabel CONSTANT)
    QString tagLabel() const { return tr("Tag"); }
    Q_PROPERTY(QString suggestionsLabel READ suggestionsLabel CONSTANT)
    QString suggestionsLabel() const { return tr("Recent entries"); }
    Q_PROPERTY(QString chooseDay READ chooseDay CONSTANT)
    QString chooseDay() const { return tr("Choose a day"); }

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
    // When the last sync went through, counted back from now.
    QString syncedJustNow() const { return tr("Synced just now"); }
    // English has one form for 1 and one for the rest; Russian takes its three forms from
    // either text.
    QString syncedMinutesAgo(int n) const
    {
        return n == 1 ? tr("Synced %n minute ago", nullptr, n) : tr("Synced %n minutes ago", nullptr, n);
    }
    QString syncedHoursAgo(int n) const
    {
        return n == 1 ? tr("Synced %n hour ago", nullptr, n) : tr("Synced %n hours ago", nullptr, n);
    }
    QString syncedDaysAgo(int n) const
    {
        return n == 1 ? tr("Synced %n day ago", nullptr, n) : tr("Synced %n days ago", nullptr, n);
    }
    // The status while local changes wait to go out.
    QString syncChangesWaiting() const { return tr("Changes waiting"); }
    QString changesWaiting(int n) const
    {
        return n == 1 ? tr("%n change waiting to sync", nullptr, n)
                      : tr("%n changes waiting to sync", nullptr, n);
    }
    // Why syncs keep failing.
    QString syncUnreachable() const { return tr("The sync server cannot be reached"); }
    QString syncTimedOut() const { return tr("The sync server did not answer in time"); }
    QString syncRefused(int status) const
    {
        return tr("The sync server refused the sync (HTTP %1)").arg(status);
    }
    QString syncUnreadable() const { return tr("The sync server's answer could not be read"); }
    QString syncFailed() const { return tr("Sync failed"); }
    // Rows the server would not take.
    QString notSynced(int n) const
    {
        return n == 1 ? tr("%n note could not be synced", nullptr, n)
                      : tr("%n notes could not be synced", nullptr, n);
    }
    QString titleTooLong(int limit) const
    {
        return tr("The title is longer than %1 characters").arg(limit);
    }
    QString noteTooLong(int limit) const
    {
        return tr("The note is longer than %1 characters").arg(limit);
    }
    QString tagNameTooLong(int limit) const
    {
        return tr("The tag name is longer than %1 characters").arg(limit);
    }
    QString refusedByServer(const QString& reason) const
    {
        return tr("The server did not take it: %1").arg(reason);
    }
    QString deletedHere() const { return tr("Deleted on this device"); }
    Q_PROPERTY(QString edit READ edit CONSTANT)
    QString edit() const { return tr("Edit"); }
    Q_INVOKABLE QString editNamed(const QString& title) const
    {
        return tr("Edit “%1”").arg(title);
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
    // Why a sign-in request failed; what the server or the system said follows, smaller.
    Q_PROPERTY(QString signInInvalidEmail READ signInInvalidEmail CONSTANT)
    QString signInInvalidEmail() const { return tr("Not a valid e-mail address"); }
    Q_PROPERTY(QString signInWrongCode READ signInWrongCode CONSTANT)
    QString signInWrongCode() const { return tr("Wrong code. Check the e-mail and try again."); }
    Q_PROPERTY(QString signInTooManyAttempts READ signInTooManyAttempts CONSTANT)
    QString signInTooManyAttempts() const
    {
        return tr("Too many attempts: wait a minute and ask for a new code");
    }
    Q_PROPERTY(QString signInNoConnection READ signInNoConnection CONSTANT)
    QString signInNoConnection() const
    {
        return tr("No connection to the server. Check the network and try again.");
    }
    Q_PROPERTY(QString signInTimedOut READ signInTimedOut CONSTANT)
    QString signInTimedOut() const
    {
        return tr("The server took too long to answer. Try again.");
    }
    Q_PROPERTY(QString signInServerFailed READ signInServerFailed CONSTANT)
    QString signInServerFailed() const
    {
        return tr("The server could not handle the request. Try again later.");
    }
    Q_PROPERTY(QString signInBadServerAddress READ signInBadServerAddress CONSTANT)
    QString signInBadServerAddress() const
    {
        return tr("The server address is not valid. Check it in Settings.");
    }
    Q_PROPERTY(QString signInKeychainRefused READ signInKeychainRefused CONSTANT)
    QString signInKeychainRefused() const
    {
        return tr("The system password store refused to keep the sign-in. Unlock it and try "
                  "again.");
    }
    Q_PROPERTY(QString signInFailed READ signInFailed CONSTANT)
    QString signInFailed() const { return tr("Something went wrong. Try again."); }

    // Updates.
    Q_PROPERTY(QString updateAvailable READ updateAvailable CONSTANT)
    QString updateAvailable() const { return tr("Update available"); }
    Q_PROPERTY(QString update READ update CONSTANT)
    QString update() const { return tr("Update"); }
    Q_PROPERTY(QString upToDate READ upToDate CONSTANT)
    QString upToDate() const { return tr("You're on the latest version"); }
    Q_PROPERTY(QString updatesBySystem READ updatesBySystem CONSTANT)
    QString updatesBySystem() const
    {
        return tr("This version is managed by the system package manager");
    }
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

    // Search over all history.
    Q_PROPERTY(QString search READ search CONSTANT)
    QString search() const { return tr("Search"); }
    Q_PROPERTY(QString searchField READ searchField CONSTANT)
    QString searchField() const { return tr("Title, note or tag"); }
    Q_INVOKABLE QString searchFound(const QString& count) const { return tr("Found %1").arg(count); }
    Q_PROPERTY(QString searchAnyCurrency READ searchAnyCurrency CONSTANT)
    QString searchAnyCurrency() const { return tr("Any currency"); }
    Q_PROPERTY(QString searchAllTime READ searchAllTime CONSTANT)
    QString searchAllTime() const { return tr("All time"); }
    Q_PROPERTY(QString searchThisMonth READ searchThisMonth CONSTANT)
    QString searchThisMonth() const { return tr("This month"); }
    Q_PROPERTY(QString searchLastThreeMonths READ searchLastThreeMonths CONSTANT)
    QString searchLastThreeMonths() const { return tr("Last 3 months"); }
    Q_PROPERTY(QString searchThisYear READ searchThisYear CONSTANT)
    QString searchThisYear() const { return tr("This year"); }
    Q_PROPERTY(QString searchAmountFrom READ searchAmountFrom CONSTANT)
    QString searchAmountFrom() const { return tr("Amount from"); }
    Q_PROPERTY(QString searchAmountTo READ searchAmountTo CONSTANT)
    QString searchAmountTo() const { return tr("Amount to"); }
    Q_PROPERTY(QString searchStartTitle READ searchStartTitle CONSTANT)
    QString searchStartTitle() const { return tr("Find any expense"); }
    Q_PROPERTY(QString searchStartNote READ searchStartNote CONSTANT)
    QString searchStartNote() const { return tr("Type a title, a note or a tag, or choose a filter"); }
    Q_PROPERTY(QString searchNothingTitle READ searchNothingTitle CONSTANT)
    QString searchNothingTitle() const { return tr("Nothing found"); }
    Q_PROPERTY(QString searchNothingNote READ searchNothingNote CONSTANT)
    QString searchNothingNote() const { return tr("Try other words or fewer filters"); }
    Q_PROPERTY(QString searchSearching READ searchSearching CONSTANT)
    QString searchSearching() const { return tr("Searching…"); }
    Q_PROPERTY(QString searchRules READ searchRules CONSTANT)
    QString searchRules() const { return tr("Regular payments"); }
    Q_PROPERTY(QString searchPlans READ searchPlans CONSTANT)
    QString searchPlans() const { return tr("Plans"); }
    Q_INVOKABLE QString searchNewest(const QString& count) const { return tr("Showing the newest %1").arg(count); }

    // Import of other apps' and banks' files.
    Q_PROPERTY(QString importFile READ importFile CONSTANT)
    QString importFile() const { return tr("Import…"); }
    Q_PROPERTY(QString importTitle READ importTitle CONSTANT)
    QString importTitle() const { return tr("Import expenses"); }
    Q_PROPERTY(QString importChooseFile READ importChooseFile CONSTANT)
    QString importChooseFile() const { return tr("Choose a file"); }
    Q_PROPERTY(QString importNotText READ importNotText CONSTANT)
    QString importNotText() const { return tr("This file is not text: choose a CSV, QIF or OFX file."); }
    Q_PROPERTY(QString importTooLarge READ importTooLarge CONSTANT)
    QString importTooLarge() const { return tr("The file is larger than 200 MB."); }
    Q_PROPERTY(QString importLineTooLong READ importLineTooLong CONSTANT)
    QString importLineTooLong() const { return tr("A line of the file is longer than 1 MB."); }
    Q_PROPERTY(QString importUnreadable READ importUnreadable CONSTANT)
    QString importUnreadable() const { return tr("The file cannot be read."); }
    Q_PROPERTY(QString importEmpty READ importEmpty CONSTANT)
    QString importEmpty() const { return tr("The file is empty."); }
    Q_PROPERTY(QString importNoColumns READ importNoColumns CONSTANT)
    QString importNoColumns() const { return tr("No column of dates or amounts was found in the file."); }
    Q_PROPERTY(QString importEncoding READ importEncoding CONSTANT)
    QString importEncoding() const { return tr("Encoding"); }
    Q_PROPERTY(QString importDelimiter READ importDelimiter CONSTANT)
    QString importDelimiter() const { return tr("Delimiter"); }
    Q_PROPERTY(QString importDelimiterTab READ importDelimiterTab CONSTANT)
    QString importDelimiterTab() const { return tr("Tab"); }
    Q_PROPERTY(QString importHeaderRow READ importHeaderRow CONSTANT)
    QString importHeaderRow() const { return tr("The first row names the columns"); }
    Q_PROPERTY(QString importColumnDate READ importColumnDate CONSTANT)
    QString importColumnDate() const { return tr("Date"); }
    Q_PROPERTY(QString importColumnAmount READ importColumnAmount CONSTANT)
    QString importColumnAmount() const { return tr("Amount"); }
    Q_PROPERTY(QString importColumnDebit READ importColumnDebit CONSTANT)
    QString importColumnDebit() const { return tr("Debit"); }
    Q_PROPERTY(QString importColumnCredit READ importColumnCredit CONSTANT)
    QString importColumnCredit() const { return tr("Credit"); }
    Q_PROPERTY(QString importColumnCurrency READ importColumnCurrency CONSTANT)
    QString importColumnCurrency() const { return tr("Currency"); }
    Q_PROPERTY(QString importColumnTitle READ importColumnTitle CONSTANT)
    QString importColumnTitle() const { return tr("Title"); }
    Q_PROPERTY(QString importColumnNote READ importColumnNote CONSTANT)
    QString importColumnNote() const { return tr("Note"); }
    Q_PROPERTY(QString importColumnTag READ importColumnTag CONSTANT)
    QString importColumnTag() const { return tr("Tag"); }
    Q_PROPERTY(QString importColumnNone READ importColumnNone CONSTANT)
    QString importColumnNone() const { return tr("None"); }
    Q_PROPERTY(QString importDateFormat READ importDateFormat CONSTANT)
    QString importDateFormat() const { return tr("Date format"); }
    Q_PROPERTY(QString importDateAmbiguous READ importDateAmbiguous CONSTANT)
    QString importDateAmbiguous() const { return tr("The dates fit more than one format: check which one is meant."); }
    Q_PROPERTY(QString importDecimalSeparator READ importDecimalSeparator CONSTANT)
    QString importDecimalSeparator() const { return tr("Decimal separator"); }
    Q_PROPERTY(QString importDecimalPoint READ importDecimalPoint CONSTANT)
    QString importDecimalPoint() const { return tr("Point: 1,234.56"); }
    Q_PROPERTY(QString importDecimalComma READ importDecimalComma CONSTANT)
    QString importDecimalComma() const { return tr("Comma: 1 234,56"); }
    Q_PROPERTY(QString importSigns READ importSigns CONSTANT)
    QString importSigns() const { return tr("Amounts"); }
    Q_PROPERTY(QString importOutflowsNegative READ importOutflowsNegative CONSTANT)
    QString importOutflowsNegative() const { return tr("Spending is negative"); }
    Q_PROPERTY(QString importOutflowsPositive READ importOutflowsPositive CONSTANT)
    QString importOutflowsPositive() const { return tr("Every amount is spending"); }
    Q_PROPERTY(QString importDebitCredit READ importDebitCredit CONSTANT)
    QString importDebitCredit() const { return tr("Debit and credit columns"); }
    Q_PROPERTY(QString importFileCurrency READ importFileCurrency CONSTANT)
    QString importFileCurrency() const { return tr("Currency of the file"); }
    Q_PROPERTY(QString importIncludeDuplicates READ importIncludeDuplicates CONSTANT)
    QString importIncludeDuplicates() const { return tr("Import the duplicates too"); }
    Q_PROPERTY(QString importCreateTags READ importCreateTags CONSTANT)
    QString importCreateTags() const { return tr("Make the new tags"); }
    Q_PROPERTY(QString importNewTag READ importNewTag CONSTANT)
    QString importNewTag() const { return tr("New tag"); }
    Q_INVOKABLE QString importTagOfFile(const QString& name) const
    {
        return tr("Tag “%1” of the file").arg(name);
    }
    Q_PROPERTY(QString importUndo READ importUndo CONSTANT)
    QString importUndo() const { return tr("Undo"); }
    Q_PROPERTY(QString importStart READ importStart CONSTANT)
    QString importStart() const { return tr("Import"); }
    Q_PROPERTY(QString importCancel READ importCancel CONSTANT)
    QString importCancel() const { return tr("Cancel"); }
    Q_PROPERTY(QString importing READ importing CONSTANT)
    QString importing() const { return tr("Importing…"); }
    Q_PROPERTY(QString importCancelled READ importCancelled CONSTANT)
    QString importCancelled() const { return tr("Import cancelled: nothing was written."); }
    Q_PROPERTY(QString importUndone READ importUndone CONSTANT)
    QString importUndone() const { return tr("The import was taken back"); }
    Q_PROPERTY(QString importFailed READ importFailed CONSTANT)
    QString importFailed() const { return tr("The import failed: nothing was written."); }
    Q_PROPERTY(QString importProblemDuplicate READ importProblemDuplicate CONSTANT)
    QString importProblemDuplicate() const { return tr("Duplicate"); }
    Q_PROPERTY(QString importProblemInflow READ importProblemInflow CONSTANT)
    QString importProblemInflow() const { return tr("Money received"); }
    Q_PROPERTY(QString importProblemDate READ importProblemDate CONSTANT)
    QString importProblemDate() const { return tr("Unreadable date"); }
    Q_PROPERTY(QString importProblemAmount READ importProblemAmount CONSTANT)
    QString importProblemAmount() const { return tr("Unreadable amount"); }
    Q_PROPERTY(QString importProblemNoAmount READ importProblemNoAmount CONSTANT)
    QString importProblemNoAmount() const { return tr("No amount"); }
    Q_PROPERTY(QString importPreview READ importPreview CONSTANT)
    QString importPreview() const { return tr("Preview"); }
    Q_INVOKABLE QString importColumn(const QString& number) const
    {
        return tr("Column %1").arg(number);
    }
    // Counted texts: the catalogue picks the form for `n`; `number` is the count as the
    // language writes it ("1 250").
    QString importWillImport(int n, const QString& number) const
    {
        return (n == 1 ? tr("%1 expense will be imported", nullptr, n) : tr("%1 expenses will be imported", nullptr, n)).arg(number);
    }
    QString importDuplicates(int n, const QString& number) const
    {
        return (n == 1 ? tr("%1 looks like a duplicate", nullptr, n) : tr("%1 look like duplicates", nullptr, n)).arg(number);
    }
    QString importInflows(int n, const QString& number) const
    {
        return (n == 1 ? tr("%1 inflow skipped", nullptr, n) : tr("%1 inflows skipped", nullptr, n)).arg(number);
    }
    QString importUnreadableRows(int n, const QString& number) const
    {
        return (n == 1 ? tr("%1 row cannot be read", nullptr, n) : tr("%1 rows cannot be read", nullptr, n)).arg(number);
    }
    QString importDone(int n, const QString& number) const
    {
        return (n == 1 ? tr("%1 expense imported", nullptr, n) : tr("%1 expenses imported", nullptr, n)).arg(number);
    }
    QString importNewTags(int n, const QString& number) const
    {
        return (n == 1 ? tr("%1 new tag", nullptr, n) : tr("%1 new tags", nullptr, n)).arg(number);
    }
    // Backups (a settings card) and the restore of a snapshot.
    Q_PROPERTY(QString backups READ backups CONSTANT)
    QString backups() const { return tr("Backups"); }
    Q_PROPERTY(QString backupsNote READ backupsNote CONSTANT)
    QString backupsNote() const
    {
        return tr("A copy of this device's data is taken at start and daily; the last 7 days "
                  "and 4 weeks are kept.");
    }
    Q_PROPERTY(QString backUpNow READ backUpNow CONSTANT)
    QString backUpNow() const { return tr("Back up now"); }
    Q_PROPERTY(QString restoreEllipsis READ restoreEllipsis CONSTANT)
    QString restoreEllipsis() const { return tr("Restore…"); }
    Q_PROPERTY(QString noBackupYet READ noBackupYet CONSTANT)
    QString noBackupYet() const { return tr("No backup yet"); }
    Q_PROPERTY(QString backupsUnavailable READ backupsUnavailable CONSTANT)
    QString backupsUnavailable() const { return tr("Backups are not available on this device"); }
    // The newest snapshot: its date and time, then its size.
    Q_INVOKABLE QString lastBackup(const QString& when, const QString& size) const
    {
        return tr("Last backup: %1 · %2").arg(when, size);
    }
    // The percentage done, already written as a number.
    Q_INVOKABLE QString backingUp(const QString& percent) const
    {
        return tr("Backing up… %1%").arg(percent);
    }
    Q_INVOKABLE QString backupFailed(const QString& reason) const
    {
        return tr("Backup failed: %1").arg(reason);
    }
    // Why a backup failed, where the reason is known.
    Q_INVOKABLE QString folderCannotBeMade(const QString& folder) const
    {
        return tr("the folder %1 cannot be created").arg(folder);
    }
    Q_INVOKABLE QString fileCannotBeWritten(const QString& file) const
    {
        return tr("%1 cannot be written").arg(file);
    }
    Q_PROPERTY(QString diskFull READ diskFull CONSTANT)
    QString diskFull() const { return tr("the disk is full"); }
    Q_PROPERTY(QString restoreTitle READ restoreTitle CONSTANT)
    QString restoreTitle() const { return tr("Restore from a backup"); }
    Q_PROPERTY(QString beforeRestoreCopy READ beforeRestoreCopy CONSTANT)
    QString beforeRestoreCopy() const { return tr("copy taken before a restore"); }
    Q_PROPERTY(QString restoreConfirmTitle READ restoreConfirmTitle CONSTANT)
    QString restoreConfirmTitle() const { return tr("Restore this backup?"); }
    Q_INVOKABLE QString restoreConfirmText(const QString& when) const
    {
        return tr("The data on this device will be replaced with the backup of %1. A copy of "
                  "the current data is kept first.").arg(when);
    }
    Q_PROPERTY(QString restoreSignedInNote READ restoreSignedInNote CONSTANT)
    QString restoreSignedInNote() const
    {
        return tr("You are signed in: changes synced after this backup will come back from "
                  "the server.");
    }
    Q_PROPERTY(QString restore READ restore CONSTANT)
    QString restore() const { return tr("Restore"); }
    Q_PROPERTY(QString restoreDone READ restoreDone CONSTANT)
    QString restoreDone() const { return tr("Backup restored"); }
    Q_INVOKABLE QString restoreFailed(const QString& reason) const
    {
        return tr("Restore failed: %1").arg(reason);
    }
    // File sizes: the number is already written in the interface language.
    Q_INVOKABLE QString sizeBytes(const QString& n) const { return tr("%1 B").arg(n); }
    Q_INVOKABLE QString sizeKilobytes(const QString& n) const { return tr("%1 KB").arg(n); }
    Q_INVOKABLE QString sizeMegabytes(const QString& n) const { return tr("%1 MB").arg(n); }
    Q_INVOKABLE QString sizeGigabytes(const QString& n) const { return tr("%1 GB").arg(n); }

    // The page of recently deleted rows.
    Q_PROPERTY(QString recentlyDeleted READ recentlyDeleted CONSTANT)
    QString recentlyDeleted() const { return tr("Recently deleted"); }
    Q_PROPERTY(QString recentlyDeletedNote READ recentlyDeletedNote CONSTANT)
    QString recentlyDeletedNote() const
    {
        return tr("Expenses, payments and plans deleted in the last 30 days.");
    }
    Q_PROPERTY(QString nothingDeleted READ nothingDeleted CONSTANT)
    QString nothingDeleted() const { return tr("Nothing deleted"); }
    Q_PROPERTY(QString nothingDeletedNote READ nothingDeletedNote CONSTANT)
    QString nothingDeletedNote() const
    {
        return tr("What you delete stays here for 30 days.");
    }
    // Counts already written as numbers.
    Q_INVOKABLE QString restoreSelected(const QString& count) const
    {
        return tr("Restore selected (%1)").arg(count);
    }
    Q_INVOKABLE QString restoredCount(const QString& count) const
    {
        return tr("Restored: %1").arg(count);
    }
    Q_INVOKABLE QString deletedOn(const QString& when) const
    {
        return tr("deleted %1").arg(when);
    }
    Q_INVOKABLE QString selectRow(const QString& what) const
    {
        return tr("Select %1").arg(what);
    }
    Q_PROPERTY(QString loading READ loading CONSTANT)
    QString loading() const { return tr("Loading…"); }

    // The message bar after a change, with a way to take it back.
    Q_PROPERTY(QString expenseDeleted READ expenseDeleted CONSTANT)
    QString expenseDeleted() const { return tr("Expense deleted"); }
    Q_PROPERTY(QString paymentDeleted READ paymentDeleted CONSTANT)
    QString paymentDeleted() const { return tr("Payment deleted"); }
    Q_PROPERTY(QString planDeleted READ planDeleted CONSTANT)
    QString planDeleted() const { return tr("Plan deleted"); }
    Q_PROPERTY(QString purchaseRecorded READ purchaseRecorded CONSTANT)
    QString purchaseRecorded() const { return tr("Purchase recorded"); }
    Q_PROPERTY(QString undo READ undo CONSTANT)
    QString undo() const { return tr("Undo"); }
    Q_PROPERTY(QString notUndone READ notUndone CONSTANT)
    QString notUndone() const { return tr("Changed elsewhere since — not undone"); }

protected:
    // A set whose texts come from `catalogue`; texts missing there stay English.
    AppLocalizations(QString localeName, const QTranslator* catalogue);

private:
    // `source` in this set's language; lupdate collects the English of every call.
    QString tr(const char* source, const char* disambiguation = nullptr) const;
    // The same for a count: the catalogue picks the language's form for `n`, and "%n" in it
    // becomes the count's digits.
    QString tr(const char* source, const char* disambiguation, int n) const;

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
