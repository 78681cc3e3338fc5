#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class QTranslator;

namespace dravik {

// The texts of the application in one language: every visible text is one member. The
// English text is written here and the Russian one in dravik_ru.ts; members that take
// arguments return the text with them inserted. A set is a small value naming its catalogue,
// so QML reads it whole (Texts.set.feed) and English and Russian sets coexist.
//
// Each text belongs to the catalogue context of the feature that shows it, named in its call:
// translate("Feed", "Spent in %1"). Each section below names its context's texts; a text
// that more than one feature shows goes to "Common". A new text goes at the end of its
// feature's section with that section's context; a new feature starts a section and a context
// of its own. A note for the translator is a `//:` line right above the member (lupdate puts it
// in the .ts; every text with an argument says what the argument is); `//` lines are for the
// code's readers. A counted text passes its count as `n`: English has a source for 1 and one
// for every other count, and the catalogue gives each of them Russian's three forms. Then build
// `update_translations` and translate what it marks unfinished; when texts move to another
// context, scripts/carry-translations brings their translations along and checks none is lost.
//
// The features share one class rather than a header each: QML reads the set as one value type
// (Texts.set.xxx), whose members moc takes from a single chain of base classes, and the view
// models read their texts from that same type.
class AppLocalizations {
    Q_GADGET

public:
    // The English set: the source texts.
    AppLocalizations() = default;

    // The language code of this set: "en" or "ru".
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    QString localeName() const { return localeName_; }

    // The window's frame: its title, the sections and the entry gate.
    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    QString appTitle() const { return QStringLiteral("Dravik Finance"); }
    //: The section with the list of expenses, in the navigation.
    Q_PROPERTY(QString feed READ feed CONSTANT)
    QString feed() const { return translate("Shell", "Feed"); }
    //: A section in the navigation.
    Q_PROPERTY(QString calendar READ calendar CONSTANT)
    QString calendar() const { return translate("Shell", "Calendar"); }
    //: A section in the navigation.
    Q_PROPERTY(QString plans READ plans CONSTANT)
    QString plans() const { return translate("Shell", "Plans"); }
    //: A section in the navigation; its page is titled "Statistics".
    Q_PROPERTY(QString stats READ stats CONSTANT)
    QString stats() const { return translate("Shell", "Stats"); }
    //: The entry screen's button that opens the app with the data kept on this device only.
    Q_PROPERTY(QString continueWithoutSigningIn READ continueWithoutSigningIn CONSTANT)
    QString continueWithoutSigningIn() const
    {
        return translate("Shell", "Continue without signing in");
    }

    // The message bar after a change, with a way to take it back.
    Q_PROPERTY(QString expenseDeleted READ expenseDeleted CONSTANT)
    QString expenseDeleted() const { return translate("Shell", "Expense deleted"); }
    Q_PROPERTY(QString paymentDeleted READ paymentDeleted CONSTANT)
    QString paymentDeleted() const { return translate("Shell", "Payment deleted"); }
    Q_PROPERTY(QString planDeleted READ planDeleted CONSTANT)
    QString planDeleted() const { return translate("Shell", "Plan deleted"); }
    Q_PROPERTY(QString purchaseRecorded READ purchaseRecorded CONSTANT)
    QString purchaseRecorded() const { return translate("Shell", "Purchase recorded"); }
    //: The message bar's button that takes the last change back.
    Q_PROPERTY(QString undo READ undo CONSTANT)
    QString undo() const { return translate("Shell", "Undo"); }
    //: After Undo, when another device changed the row since.
    Q_PROPERTY(QString notUndone READ notUndone CONSTANT)
    QString notUndone() const { return translate("Shell", "Changed elsewhere since — not undone"); }

    // What several features show: the kinds of entry and the buttons that add them.
    //: The header button that adds an expense; also the kind of a deleted row.
    Q_PROPERTY(QString expenseButton READ expenseButton CONSTANT)
    QString expenseButton() const { return translate("Common", "Expense"); }
    Q_PROPERTY(QString expenseShortcut READ expenseShortcut CONSTANT)
    // The platform's own writing of the shortcut: "Ctrl+N" on Linux, "⌘N" on macOS.
    QString expenseShortcut() const;
    //: The header button that adds a recurring payment; also the kind of a deleted row.
    Q_PROPERTY(QString paymentButton READ paymentButton CONSTANT)
    QString paymentButton() const { return translate("Common", "Payment"); }
    //: The header button that adds a plan, something to buy; also the kind of a deleted row.
    Q_PROPERTY(QString planButton READ planButton CONSTANT)
    QString planButton() const { return translate("Common", "Plan"); }
    //: For screen readers: the round + button.
    Q_PROPERTY(QString addExpense READ addExpense CONSTANT)
    QString addExpense() const { return translate("Common", "Add expense"); }
    //: The tooltip of the Payment button and of the recurring badge of an expense row.
    Q_PROPERTY(QString recurringHint READ recurringHint CONSTANT)
    QString recurringHint() const
    {
        return translate("Common", "Loan, rent, subscription — recorded automatically");
    }
    //: The tooltip of the Plan button.
    Q_PROPERTY(QString planHint READ planHint CONSTANT)
    QString planHint() const
    {
        return translate("Common", "Purchase intention — goes to the wishlist");
    }

    // Days and months.
    Q_PROPERTY(QString today READ today CONSTANT)
    QString today() const { return translate("Common", "Today"); }
    Q_PROPERTY(QString yesterday READ yesterday CONSTANT)
    QString yesterday() const { return translate("Common", "Yesterday"); }
    //: For screen readers: the arrow that shows the month before.
    Q_PROPERTY(QString previousMonth READ previousMonth CONSTANT)
    QString previousMonth() const { return translate("Common", "Previous month"); }
    //: For screen readers: the arrow that shows the month after.
    Q_PROPERTY(QString nextMonth READ nextMonth CONSTANT)
    QString nextMonth() const { return translate("Common", "Next month"); }
    Q_PROPERTY(QString noExpensesThisMonth READ noExpensesThisMonth CONSTANT)
    QString noExpensesThisMonth() const
    {
        return translate("Common", "No expenses this month yet.");
    }
    //: Followed by ":" and a sum on screen.
    Q_PROPERTY(QString total READ total CONSTANT)
    QString total() const { return translate("Common", "Total"); }
    //: A heading over the payments that repeat: loans, rent, subscriptions.
    Q_PROPERTY(QString recurringPayments READ recurringPayments CONSTANT)
    QString recurringPayments() const { return translate("Common", "Recurring payments"); }
    //: The label of expenses that have no tag, or whose tag is gone.
    Q_PROPERTY(QString noTag READ noTag CONSTANT)
    QString noTag() const { return translate("Common", "No tag"); }

    // The fields and buttons of the expense and plan sheets.
    //: How often a payment repeats: not at all.
    Q_PROPERTY(QString recurrenceOnce READ recurrenceOnce CONSTANT)
    QString recurrenceOnce() const { return translate("Common", "Once"); }
    //: How often a payment repeats.
    Q_PROPERTY(QString recurrenceWeekly READ recurrenceWeekly CONSTANT)
    QString recurrenceWeekly() const { return translate("Common", "Weekly"); }
    //: How often a payment repeats.
    Q_PROPERTY(QString recurrenceMonthly READ recurrenceMonthly CONSTANT)
    QString recurrenceMonthly() const { return translate("Common", "Monthly"); }
    //: How often a payment repeats.
    Q_PROPERTY(QString recurrenceYearly READ recurrenceYearly CONSTANT)
    QString recurrenceYearly() const { return translate("Common", "Yearly"); }
    //: For screen readers: the amount field of a sheet.
    Q_PROPERTY(QString amountLabel READ amountLabel CONSTANT)
    QString amountLabel() const { return translate("Common", "Amount"); }
    //: For screen readers: the date of a sheet.
    Q_PROPERTY(QString dateLabel READ dateLabel CONSTANT)
    QString dateLabel() const { return translate("Common", "Date"); }
    //: For screen readers: the tag choice of a sheet.
    Q_PROPERTY(QString tagLabel READ tagLabel CONSTANT)
    QString tagLabel() const { return translate("Common", "Tag"); }
    //: The placeholder of the title field of an expense or a plan.
    Q_PROPERTY(QString titleHint READ titleHint CONSTANT)
    QString titleHint() const { return translate("Common", "Spending goal"); }
    //: The placeholder of the note field.
    Q_PROPERTY(QString noteHint READ noteHint CONSTANT)
    QString noteHint() const { return translate("Common", "Note (optional)"); }
    //: After a paste longer than a title or note field takes.
    Q_PROPERTY(QString textShortened READ textShortened CONSTANT)
    QString textShortened() const
    {
        return translate("Common", "Too long: the text was shortened");
    }
    Q_PROPERTY(QString save READ save CONSTANT)
    QString save() const { return translate("Common", "Save"); }
    //: The sheet's button that deletes the expense, payment or plan it shows.
    Q_PROPERTY(QString deleteAction READ deleteAction CONSTANT)
    QString deleteAction() const { return translate("Common", "Delete"); }
    //: A button that opens the row in its sheet.
    Q_PROPERTY(QString edit READ edit CONSTANT)
    QString edit() const { return translate("Common", "Edit"); }
    //: The button that goes back to the page before.
    Q_PROPERTY(QString back READ back CONSTANT)
    QString back() const { return translate("Common", "Back"); }
    Q_PROPERTY(QString close READ close CONSTANT)
    QString close() const { return translate("Common", "Close"); }

    // Home feed.
    //: The feed with nothing recorded yet; a note is an expense.
    Q_PROPERTY(QString emptyFeedTitle READ emptyFeedTitle CONSTANT)
    QString emptyFeedTitle() const { return translate("Feed", "No notes yet"); }
    Q_PROPERTY(QString emptyFeedMessage READ emptyFeedMessage CONSTANT)
    QString emptyFeedMessage() const
    {
        return translate("Feed", "Tap + and write down your first expense — it takes 5 seconds.");
    }
    //: %1 is the month's name, e.g. March.
    Q_INVOKABLE QString spentIn(const QString& month) const
    {
        return translate("Feed", "Spent in %1").arg(month);
    }
    //: %1 is how far the month's spending is over its budget, e.g. "1 500 ₽".
    Q_INVOKABLE QString overBudget(const QString& amount) const
    {
        return translate("Feed", "%1 over budget").arg(amount);
    }
    //: %1 is what the month's budget has left, %2 what that gives each remaining day.
    Q_INVOKABLE QString budgetLeft(const QString& left, const QString& perDay) const
    {
        return translate("Feed", "%1 left · %2/day").arg(left, perDay);
    }
    Q_PROPERTY(QString budgetTooltip READ budgetTooltip CONSTANT)
    QString budgetTooltip() const { return translate("Feed", "Monthly limit — set in Settings"); }
    //: A heading over the expenses, payments and plans still to come this month.
    Q_PROPERTY(QString upcoming READ upcoming CONSTANT)
    QString upcoming() const { return translate("Feed", "Upcoming"); }
    Q_PROPERTY(QString upcomingTooltip READ upcomingTooltip CONSTANT)
    QString upcomingTooltip() const
    {
        return translate("Feed", "Scheduled expenses, payments and plans of this month");
    }
    Q_PROPERTY(QString nothingScheduled READ nothingScheduled CONSTANT)
    QString nothingScheduled() const { return translate("Feed", "Nothing scheduled this month"); }
    Q_PROPERTY(QString wishlistWithoutDate READ wishlistWithoutDate CONSTANT)
    QString wishlistWithoutDate() const { return translate("Feed", "Wishlist without a date"); }
    //: A small badge on an expense that a recurring payment recorded.
    Q_PROPERTY(QString recurringBadge READ recurringBadge CONSTANT)
    QString recurringBadge() const { return translate("Feed", "recurring"); }
    //: For screen readers: the kind of an upcoming row.
    Q_PROPERTY(QString upcomingPlan READ upcomingPlan CONSTANT)
    QString upcomingPlan() const { return translate("Feed", "Plan"); }
    //: For screen readers: the kind of an upcoming row.
    Q_PROPERTY(QString upcomingExpense READ upcomingExpense CONSTANT)
    QString upcomingExpense() const { return translate("Feed", "Scheduled expense"); }

    // Quick-add sheet.
    //: The sheet's title.
    Q_PROPERTY(QString editExpense READ editExpense CONSTANT)
    QString editExpense() const { return translate("QuickAdd", "Edit expense"); }
    //: The sheet's title.
    Q_PROPERTY(QString newPayment READ newPayment CONSTANT)
    QString newPayment() const { return translate("QuickAdd", "New payment"); }
    //: The sheet's title when it shows a payment that repeats.
    Q_PROPERTY(QString recurringPayment READ recurringPayment CONSTANT)
    QString recurringPayment() const { return translate("QuickAdd", "Recurring payment"); }
    Q_PROPERTY(QString ruleExplanation READ ruleExplanation CONSTANT)
    QString ruleExplanation() const
    {
        return translate("QuickAdd",
            "Recorded automatically on its day. Editing the rule never changes payments "
            "already recorded.");
    }
    //: After saving an expense to a month other than the one on show; %1 is its day, e.g. "3
    //: March", with the year when it is not this year's.
    Q_INVOKABLE QString savedTo(const QString& day) const
    {
        return translate("QuickAdd", "Saved to %1").arg(day);
    }
    //: The message bar's button that shows that month.
    Q_PROPERTY(QString showAction READ showAction CONSTANT)
    QString showAction() const { return translate("QuickAdd", "Show"); }
    //: Followed by ": " and the day on the date pill of a rule.
    Q_PROPERTY(QString firstPayment READ firstPayment CONSTANT)
    QString firstPayment() const { return translate("QuickAdd", "First payment"); }
    Q_PROPERTY(QString makeRecurringTooltip READ makeRecurringTooltip CONSTANT)
    QString makeRecurringTooltip() const
    {
        return translate("QuickAdd", "Make it a recurring payment");
    }
    Q_PROPERTY(QString ruleEndTooltip READ ruleEndTooltip CONSTANT)
    QString ruleEndTooltip() const
    {
        return translate("QuickAdd", "When the rule ends, e.g. the loan's final payment");
    }
    //: Followed by ": " and the last day, or ": —".
    Q_PROPERTY(QString lastPayment READ lastPayment CONSTANT)
    QString lastPayment() const { return translate("QuickAdd", "Last payment"); }
    //: For screen readers: the date picker's arrow to the year before.
    Q_PROPERTY(QString previousYear READ previousYear CONSTANT)
    QString previousYear() const { return translate("QuickAdd", "Previous year"); }
    //: For screen readers: the date picker's arrow to the year after.
    Q_PROPERTY(QString nextYear READ nextYear CONSTANT)
    QString nextYear() const { return translate("QuickAdd", "Next year"); }
    //: For screen readers: a currency choice.
    Q_PROPERTY(QString currencyRub READ currencyRub CONSTANT)
    QString currencyRub() const { return translate("QuickAdd", "Roubles"); }
    //: For screen readers: a currency choice.
    Q_PROPERTY(QString currencyUsd READ currencyUsd CONSTANT)
    QString currencyUsd() const { return translate("QuickAdd", "US dollars"); }
    //: For screen readers: the choice of how often a payment repeats.
    Q_PROPERTY(QString repeatLabel READ repeatLabel CONSTANT)
    QString repeatLabel() const { return translate("QuickAdd", "Repeat"); }
    //: For screen readers: the button that takes away the day of the last payment.
    Q_PROPERTY(QString clearLastPayment READ clearLastPayment CONSTANT)
    QString clearLastPayment() const { return translate("QuickAdd", "Clear the last payment"); }
    //: For screen readers: the group of currency choices.
    Q_PROPERTY(QString currencyLabel READ currencyLabel CONSTANT)
    QString currencyLabel() const { return translate("QuickAdd", "Currency"); }
    //: For screen readers: the list of titles entered lately.
    Q_PROPERTY(QString suggestionsLabel READ suggestionsLabel CONSTANT)
    QString suggestionsLabel() const { return translate("QuickAdd", "Recent entries"); }
    //: For screen readers: the date picker.
    Q_PROPERTY(QString chooseDay READ chooseDay CONSTANT)
    QString chooseDay() const { return translate("QuickAdd", "Choose a day"); }

    // Plans section and its sheets.
    Q_PROPERTY(QString plansTitle READ plansTitle CONSTANT)
    QString plansTitle() const { return translate("Plans", "Plans & wishlist"); }
    //: A plan's priority.
    Q_PROPERTY(QString priorityMust READ priorityMust CONSTANT)
    QString priorityMust() const { return translate("Plans", "Must do"); }
    //: A plan's priority.
    Q_PROPERTY(QString priorityShould READ priorityShould CONSTANT)
    QString priorityShould() const { return translate("Plans", "Should do"); }
    //: A plan's priority.
    Q_PROPERTY(QString priorityNice READ priorityNice CONSTANT)
    QString priorityNice() const { return translate("Plans", "Nice to have"); }
    Q_PROPERTY(QString noPaymentsYet READ noPaymentsYet CONSTANT)
    QString noPaymentsYet() const { return translate("Plans", "No payments yet"); }
    Q_PROPERTY(QString nothingPlanned READ nothingPlanned CONSTANT)
    QString nothingPlanned() const
    {
        return translate("Plans", "Nothing planned. Add what you need to buy.");
    }
    //: A plan that was bought.
    Q_PROPERTY(QString purchased READ purchased CONSTANT)
    QString purchased() const { return translate("Plans", "Purchased"); }
    //: %1 is the day of the next payment, e.g. "3 March".
    Q_INVOKABLE QString nextPaymentOn(const QString& day) const
    {
        return translate("Plans", "next — %1").arg(day);
    }
    //: %1 is the day of the last payment, e.g. "3 Mar 2027".
    Q_INVOKABLE QString paymentsUntil(const QString& day) const
    {
        return translate("Plans", "Until %1").arg(day);
    }
    Q_PROPERTY(QString addPlan READ addPlan CONSTANT)
    QString addPlan() const { return translate("Plans", "Add plan"); }
    Q_PROPERTY(QString markPurchasedQuestion READ markPurchasedQuestion CONSTANT)
    QString markPurchasedQuestion() const { return translate("Plans", "Mark as purchased?"); }
    //: For screen readers: the check circle of an open plan; %1 is the plan's title.
    Q_INVOKABLE QString markPurchased(const QString& title) const
    {
        return translate("Plans", "Mark “%1” as purchased").arg(title);
    }
    Q_PROPERTY(QString priorityLabel READ priorityLabel CONSTANT)
    QString priorityLabel() const { return translate("Plans", "Priority"); }

    // Statistics section.
    //: The section's own title, longer than the navigation's "Stats".
    Q_PROPERTY(QString statistics READ statistics CONSTANT)
    QString statistics() const { return translate("Stats", "Statistics"); }
    Q_PROPERTY(QString stillPlanned READ stillPlanned CONSTANT)
    QString stillPlanned() const { return translate("Stats", "Still planned"); }

    // Settings.
    Q_PROPERTY(QString settings READ settings CONSTANT)
    QString settings() const { return translate("Settings", "Settings"); }
    // "v" and the version name.
    Q_INVOKABLE QString versionLabel(const QString& version) const
    {
        return QStringLiteral("v") + version;
    }
    Q_PROPERTY(QString language READ language CONSTANT)
    QString language() const { return translate("Settings", "Language"); }
    //: A language choice: the system's language.
    Q_PROPERTY(QString languageSystem READ languageSystem CONSTANT)
    QString languageSystem() const { return translate("Settings", "System"); }
    Q_PROPERTY(QString languageRussian READ languageRussian CONSTANT)
    QString languageRussian() const { return QStringLiteral("Русский"); }
    Q_PROPERTY(QString languageEnglish READ languageEnglish CONSTANT)
    QString languageEnglish() const { return QStringLiteral("English"); }
    Q_PROPERTY(QString monthlyBudget READ monthlyBudget CONSTANT)
    QString monthlyBudget() const { return translate("Settings", "Monthly budget"); }
    Q_PROPERTY(QString monthlyBudgetNote READ monthlyBudgetNote CONSTANT)
    QString monthlyBudgetNote() const
    {
        return translate(
            "Settings", "Monthly limit per currency. Empty — no budget. Stored on this device.");
    }
    //: For screen readers: a budget field; %1 is its currency's sign.
    Q_INVOKABLE QString budgetIn(const QString& symbol) const
    {
        return translate("Settings", "Monthly budget, %1").arg(symbol);
    }
    //: The title of the settings card with the export and the import.
    Q_PROPERTY(QString data READ data CONSTANT)
    QString data() const { return translate("Settings", "Data"); }
    Q_PROPERTY(QString exportCsv READ exportCsv CONSTANT)
    QString exportCsv() const { return translate("Settings", "Export to CSV"); }
    //: Asked before an export replaces a file; %1 is the file's name.
    Q_INVOKABLE QString replaceQuestion(const QString& name) const
    {
        return translate("Settings", "“%1” already exists. Replace it?").arg(name);
    }
    Q_PROPERTY(QString replace READ replace CONSTANT)
    QString replace() const { return translate("Settings", "Replace"); }
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    QString cancel() const { return translate("Settings", "Cancel"); }
    // The message after an export: the button's label and a check mark.
    Q_PROPERTY(QString exportDone READ exportDone CONSTANT)
    QString exportDone() const { return exportCsv() + QStringLiteral(" ✓"); }

    // The account card: sync state, sign-in and the server.
    //: The title of the settings card with the sign-in and the sync.
    Q_PROPERTY(QString account READ account CONSTANT)
    QString account() const { return translate("Account", "Account"); }
    Q_PROPERTY(QString syncIdle READ syncIdle CONSTANT)
    QString syncIdle() const { return translate("Account", "Not synced yet"); }
    Q_PROPERTY(QString syncSyncing READ syncSyncing CONSTANT)
    QString syncSyncing() const { return translate("Account", "Syncing…"); }
    Q_PROPERTY(QString syncOk READ syncOk CONSTANT)
    QString syncOk() const { return translate("Account", "Synced"); }
    Q_PROPERTY(QString syncError READ syncError CONSTANT)
    QString syncError() const { return translate("Account", "Sync error"); }
    Q_PROPERTY(QString syncOffline READ syncOffline CONSTANT)
    QString syncOffline() const { return translate("Account", "Offline — sign in to sync"); }
    //: %1 is the e-mail address.
    Q_INVOKABLE QString signedInAs(const QString& email) const
    {
        return translate("Account", "Signed in as %1").arg(email);
    }
    //: When the last sync went through, counted back from now.
    QString syncedJustNow() const { return translate("Account", "Synced just now"); }
    //: When the last sync went through; %n is the number of minutes.
    QString syncedMinutesAgo(int n) const
    {
        if (n == 1)
            return translate("Account", "Synced %n minute ago", nullptr, n);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "Synced %n minutes ago", nullptr, n);
    }
    //: When the last sync went through; %n is the number of hours.
    QString syncedHoursAgo(int n) const
    {
        if (n == 1)
            return translate("Account", "Synced %n hour ago", nullptr, n);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "Synced %n hours ago", nullptr, n);
    }
    //: When the last sync went through; %n is the number of days.
    QString syncedDaysAgo(int n) const
    {
        if (n == 1)
            return translate("Account", "Synced %n day ago", nullptr, n);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "Synced %n days ago", nullptr, n);
    }
    //: The status while changes made here wait to go out.
    QString syncChangesWaiting() const { return translate("Account", "Changes waiting"); }
    //: %n is the number of changes made here and not sent yet.
    QString changesWaiting(int n) const
    {
        if (n == 1)
            return translate("Account", "%n change waiting to sync", nullptr, n);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "%n changes waiting to sync", nullptr, n);
    }
    //: Why the syncs keep failing.
    QString syncUnreachable() const
    {
        return translate("Account", "The sync server cannot be reached");
    }
    //: Why the syncs keep failing.
    QString syncTimedOut() const
    {
        return translate("Account", "The sync server did not answer in time");
    }
    //: Why the syncs keep failing; %1 is the HTTP status, e.g. 503.
    QString syncRefused(int status) const
    {
        return translate("Account", "The sync server refused the sync (HTTP %1)").arg(status);
    }
    //: Why the syncs keep failing.
    QString syncUnreadable() const
    {
        return translate("Account", "The sync server's answer could not be read");
    }
    //: Why the syncs keep failing, when nothing more is known.
    QString syncFailed() const { return translate("Account", "Sync failed"); }
    //: Rows the server would not take; %n is their number. A note is an expense.
    QString notSynced(int n) const
    {
        if (n == 1)
            return translate("Account", "%n note could not be synced", nullptr, n);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "%n notes could not be synced", nullptr, n);
    }
    //: Why the server would not take a row; %n is the limit in characters.
    QString titleTooLong(int limit) const
    {
        if (limit == 1)
            return translate("Account", "The title is longer than %n character", nullptr, limit);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "The title is longer than %n characters", nullptr, limit);
    }
    //: Why the server would not take a row; %n is the limit in characters.
    QString noteTooLong(int limit) const
    {
        if (limit == 1)
            return translate("Account", "The note is longer than %n character", nullptr, limit);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "The note is longer than %n characters", nullptr, limit);
    }
    //: Why the server would not take a row; %n is the limit in characters.
    QString tagNameTooLong(int limit) const
    {
        if (limit == 1)
            return translate("Account", "The tag name is longer than %n character", nullptr, limit);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Account", "The tag name is longer than %n characters", nullptr, limit);
    }
    //: Why the server would not take a row; %1 is the server's own reason, in English.
    QString refusedByServer(const QString& reason) const
    {
        return translate("Account", "The server did not take it: %1").arg(reason);
    }
    QString deletedHere() const { return translate("Account", "Deleted on this device"); }
    //: For screen readers: the button that opens a row; %1 is its title.
    Q_INVOKABLE QString editNamed(const QString& title) const
    {
        return translate("Account", "Edit “%1”").arg(title);
    }
    Q_PROPERTY(QString syncNow READ syncNow CONSTANT)
    QString syncNow() const { return translate("Account", "Sync now"); }
    Q_PROPERTY(QString signOut READ signOut CONSTANT)
    QString signOut() const { return translate("Account", "Sign out"); }
    Q_PROPERTY(QString notSignedIn READ notSignedIn CONSTANT)
    QString notSignedIn() const
    {
        return translate("Account", "Not signed in — data stays on this device");
    }
    Q_PROPERTY(QString signInWithEmail READ signInWithEmail CONSTANT)
    QString signInWithEmail() const { return translate("Account", "Sign in with email"); }
    Q_PROPERTY(QString advanced READ advanced CONSTANT)
    QString advanced() const { return translate("Account", "Advanced"); }
    Q_PROPERTY(QString serverUrl READ serverUrl CONSTANT)
    QString serverUrl() const { return translate("Account", "Server URL"); }
    // An example address, the same in both languages.
    Q_PROPERTY(QString serverUrlHint READ serverUrlHint CONSTANT)
    QString serverUrlHint() const { return QStringLiteral("https://sync.example.com"); }

    // Sign-in.
    Q_PROPERTY(QString signInTitle READ signInTitle CONSTANT)
    QString signInTitle() const { return translate("SignIn", "Sign in", "screen title"); }
    Q_PROPERTY(QString signInExplanation READ signInExplanation CONSTANT)
    QString signInExplanation() const
    {
        return translate("SignIn",
            "Sign in by email — your notes sync across your devices in real time. You can "
            "also keep using the app offline.");
    }
    //: %1 is the e-mail address the code went to.
    Q_INVOKABLE QString codeSentTo(const QString& email) const
    {
        return translate("SignIn", "We sent a 6-digit code to %1").arg(email);
    }
    Q_PROPERTY(QString emailLabel READ emailLabel CONSTANT)
    QString emailLabel() const { return translate("SignIn", "Email"); }
    Q_PROPERTY(QString getCode READ getCode CONSTANT)
    QString getCode() const { return translate("SignIn", "Get code"); }
    Q_PROPERTY(QString codeFromEmail READ codeFromEmail CONSTANT)
    QString codeFromEmail() const { return translate("SignIn", "Code from email"); }
    Q_PROPERTY(QString signInButton READ signInButton CONSTANT)
    QString signInButton() const { return translate("SignIn", "Sign in", "button"); }
    Q_PROPERTY(QString useDifferentEmail READ useDifferentEmail CONSTANT)
    QString useDifferentEmail() const { return translate("SignIn", "Use a different email"); }
    Q_PROPERTY(QString sendCodeAgain READ sendCodeAgain CONSTANT)
    QString sendCodeAgain() const { return translate("SignIn", "Send code again"); }
    // The label of a button while its request is under way.
    Q_PROPERTY(QString busyLabel READ busyLabel CONSTANT)
    QString busyLabel() const { return QStringLiteral("…"); }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInInvalidEmail READ signInInvalidEmail CONSTANT)
    QString signInInvalidEmail() const { return translate("SignIn", "Not a valid e-mail address"); }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInWrongCode READ signInWrongCode CONSTANT)
    QString signInWrongCode() const
    {
        return translate("SignIn", "Wrong code. Check the e-mail and try again.");
    }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInTooManyAttempts READ signInTooManyAttempts CONSTANT)
    QString signInTooManyAttempts() const
    {
        return translate("SignIn", "Too many attempts: wait a minute and ask for a new code");
    }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInNoConnection READ signInNoConnection CONSTANT)
    QString signInNoConnection() const
    {
        return translate("SignIn", "No connection to the server. Check the network and try again.");
    }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInTimedOut READ signInTimedOut CONSTANT)
    QString signInTimedOut() const
    {
        return translate("SignIn", "The server took too long to answer. Try again.");
    }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInServerFailed READ signInServerFailed CONSTANT)
    QString signInServerFailed() const
    {
        return translate("SignIn", "The server could not handle the request. Try again later.");
    }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInBadServerAddress READ signInBadServerAddress CONSTANT)
    QString signInBadServerAddress() const
    {
        return translate("SignIn", "The server address is not valid. Check it in Settings.");
    }
    //: Why a sign-in request failed.
    Q_PROPERTY(QString signInKeychainRefused READ signInKeychainRefused CONSTANT)
    QString signInKeychainRefused() const
    {
        return translate("SignIn",
            "The system password store refused to keep the sign-in. Unlock it and try "
            "again.");
    }
    //: Why a sign-in request failed, when nothing more is known.
    Q_PROPERTY(QString signInFailed READ signInFailed CONSTANT)
    QString signInFailed() const { return translate("SignIn", "Something went wrong. Try again."); }

    // Updates.
    Q_PROPERTY(QString updateAvailable READ updateAvailable CONSTANT)
    QString updateAvailable() const { return translate("Updates", "Update available"); }
    //: The button that installs the update.
    Q_PROPERTY(QString update READ update CONSTANT)
    QString update() const { return translate("Updates", "Update"); }
    Q_PROPERTY(QString upToDate READ upToDate CONSTANT)
    QString upToDate() const { return translate("Updates", "You're on the latest version"); }
    Q_PROPERTY(QString updatesBySystem READ updatesBySystem CONSTANT)
    QString updatesBySystem() const
    {
        return translate("Updates", "This version is managed by the system package manager");
    }
    Q_PROPERTY(QString checkForUpdates READ checkForUpdates CONSTANT)
    QString checkForUpdates() const { return translate("Updates", "Check for updates"); }
    //: The title of the update window.
    Q_PROPERTY(QString updateWindowTitle READ updateWindowTitle CONSTANT)
    QString updateWindowTitle() const { return translate("Updates", "Software update"); }
    Q_PROPERTY(QString newVersionAvailable READ newVersionAvailable CONSTANT)
    QString newVersionAvailable() const
    {
        return translate("Updates", "A new version is available");
    }
    //: %1 is the new version, %2 the one installed, e.g. 1.4.0.
    Q_INVOKABLE QString newVersionDetails(const QString& version, const QString& installed) const
    {
        return translate("Updates", "Dravik Finance %1 is out — you have %2.")
            .arg(version, installed);
    }
    //: %1 is the version installed, e.g. 1.4.0.
    Q_INVOKABLE QString latestVersionDetails(const QString& installed) const
    {
        return translate("Updates", "Dravik Finance %1 is the newest version.").arg(installed);
    }
    Q_PROPERTY(QString openReleasePage READ openReleasePage CONSTANT)
    QString openReleasePage() const { return translate("Updates", "Open release page"); }
    //: The update window's button that leaves the update for later.
    Q_PROPERTY(QString later READ later CONSTANT)
    QString later() const { return translate("Updates", "Later"); }

    // Search over all history.
    //: The search page, in the navigation and as its title.
    Q_PROPERTY(QString search READ search CONSTANT)
    QString search() const { return translate("Search", "Search"); }
    //: The placeholder of the search field.
    Q_PROPERTY(QString searchField READ searchField CONSTANT)
    QString searchField() const { return translate("Search", "Title, note or tag"); }
    //: %1 is the number of expenses found; their sums follow after " · ".
    Q_INVOKABLE QString searchFound(const QString& count) const
    {
        return translate("Search", "Found %1").arg(count);
    }
    Q_PROPERTY(QString searchAnyCurrency READ searchAnyCurrency CONSTANT)
    QString searchAnyCurrency() const { return translate("Search", "Any currency"); }
    Q_PROPERTY(QString searchAllTime READ searchAllTime CONSTANT)
    QString searchAllTime() const { return translate("Search", "All time"); }
    Q_PROPERTY(QString searchThisMonth READ searchThisMonth CONSTANT)
    QString searchThisMonth() const { return translate("Search", "This month"); }
    Q_PROPERTY(QString searchLastThreeMonths READ searchLastThreeMonths CONSTANT)
    QString searchLastThreeMonths() const { return translate("Search", "Last 3 months"); }
    Q_PROPERTY(QString searchThisYear READ searchThisYear CONSTANT)
    QString searchThisYear() const { return translate("Search", "This year"); }
    Q_PROPERTY(QString searchAmountFrom READ searchAmountFrom CONSTANT)
    QString searchAmountFrom() const { return translate("Search", "Amount from"); }
    Q_PROPERTY(QString searchAmountTo READ searchAmountTo CONSTANT)
    QString searchAmountTo() const { return translate("Search", "Amount to"); }
    Q_PROPERTY(QString searchStartTitle READ searchStartTitle CONSTANT)
    QString searchStartTitle() const { return translate("Search", "Find any expense"); }
    Q_PROPERTY(QString searchStartNote READ searchStartNote CONSTANT)
    QString searchStartNote() const
    {
        return translate("Search", "Type a title, a note or a tag, or choose a filter");
    }
    Q_PROPERTY(QString searchNothingTitle READ searchNothingTitle CONSTANT)
    QString searchNothingTitle() const { return translate("Search", "Nothing found"); }
    Q_PROPERTY(QString searchNothingNote READ searchNothingNote CONSTANT)
    QString searchNothingNote() const
    {
        return translate("Search", "Try other words or fewer filters");
    }
    Q_PROPERTY(QString searchSearching READ searchSearching CONSTANT)
    QString searchSearching() const { return translate("Search", "Searching…"); }
    //: A heading over the recurring payments found.
    Q_PROPERTY(QString searchRules READ searchRules CONSTANT)
    QString searchRules() const { return translate("Search", "Regular payments"); }
    //: A heading over the plans found.
    Q_PROPERTY(QString searchPlans READ searchPlans CONSTANT)
    QString searchPlans() const { return translate("Search", "Plans"); }
    //: %1 is how many of the newest expenses found are shown, e.g. 500.
    Q_INVOKABLE QString searchNewest(const QString& count) const
    {
        return translate("Search", "Showing the newest %1").arg(count);
    }

    // Import of other apps' and banks' files.
    //: The settings button that opens the import.
    Q_PROPERTY(QString importFile READ importFile CONSTANT)
    QString importFile() const { return translate("Import", "Import…"); }
    Q_PROPERTY(QString importTitle READ importTitle CONSTANT)
    QString importTitle() const { return translate("Import", "Import expenses"); }
    Q_PROPERTY(QString importChooseFile READ importChooseFile CONSTANT)
    QString importChooseFile() const { return translate("Import", "Choose a file"); }
    Q_PROPERTY(QString importNotText READ importNotText CONSTANT)
    QString importNotText() const
    {
        return translate("Import", "This file is not text: choose a CSV, QIF or OFX file.");
    }
    Q_PROPERTY(QString importTooLarge READ importTooLarge CONSTANT)
    QString importTooLarge() const
    {
        return translate("Import", "The file is larger than 200 MB.");
    }
    Q_PROPERTY(QString importLineTooLong READ importLineTooLong CONSTANT)
    QString importLineTooLong() const
    {
        return translate("Import", "A line of the file is longer than 1 MB.");
    }
    Q_PROPERTY(QString importUnreadable READ importUnreadable CONSTANT)
    QString importUnreadable() const { return translate("Import", "The file cannot be read."); }
    Q_PROPERTY(QString importEmpty READ importEmpty CONSTANT)
    QString importEmpty() const { return translate("Import", "The file is empty."); }
    Q_PROPERTY(QString importNoColumns READ importNoColumns CONSTANT)
    QString importNoColumns() const
    {
        return translate("Import", "No column of dates or amounts was found in the file.");
    }
    Q_PROPERTY(QString importEncoding READ importEncoding CONSTANT)
    QString importEncoding() const { return translate("Import", "Encoding"); }
    Q_PROPERTY(QString importDelimiter READ importDelimiter CONSTANT)
    QString importDelimiter() const { return translate("Import", "Delimiter"); }
    //: The tab character, as the delimiter of the file's columns.
    Q_PROPERTY(QString importDelimiterTab READ importDelimiterTab CONSTANT)
    QString importDelimiterTab() const { return translate("Import", "Tab"); }
    Q_PROPERTY(QString importHeaderRow READ importHeaderRow CONSTANT)
    QString importHeaderRow() const
    {
        return translate("Import", "The first row names the columns");
    }
    Q_PROPERTY(QString importColumnDate READ importColumnDate CONSTANT)
    QString importColumnDate() const { return translate("Import", "Date"); }
    Q_PROPERTY(QString importColumnAmount READ importColumnAmount CONSTANT)
    QString importColumnAmount() const { return translate("Import", "Amount"); }
    Q_PROPERTY(QString importColumnDebit READ importColumnDebit CONSTANT)
    QString importColumnDebit() const { return translate("Import", "Debit"); }
    Q_PROPERTY(QString importColumnCredit READ importColumnCredit CONSTANT)
    QString importColumnCredit() const { return translate("Import", "Credit"); }
    Q_PROPERTY(QString importColumnCurrency READ importColumnCurrency CONSTANT)
    QString importColumnCurrency() const { return translate("Import", "Currency"); }
    Q_PROPERTY(QString importColumnTitle READ importColumnTitle CONSTANT)
    QString importColumnTitle() const { return translate("Import", "Title"); }
    Q_PROPERTY(QString importColumnNote READ importColumnNote CONSTANT)
    QString importColumnNote() const { return translate("Import", "Note"); }
    Q_PROPERTY(QString importColumnTag READ importColumnTag CONSTANT)
    QString importColumnTag() const { return translate("Import", "Tag"); }
    //: A column of the file that is not imported.
    Q_PROPERTY(QString importColumnNone READ importColumnNone CONSTANT)
    QString importColumnNone() const { return translate("Import", "None"); }
    Q_PROPERTY(QString importDateFormat READ importDateFormat CONSTANT)
    QString importDateFormat() const { return translate("Import", "Date format"); }
    Q_PROPERTY(QString importDateAmbiguous READ importDateAmbiguous CONSTANT)
    QString importDateAmbiguous() const
    {
        return translate("Import", "The dates fit more than one format: check which one is meant.");
    }
    Q_PROPERTY(QString importDecimalSeparator READ importDecimalSeparator CONSTANT)
    QString importDecimalSeparator() const { return translate("Import", "Decimal separator"); }
    Q_PROPERTY(QString importDecimalPoint READ importDecimalPoint CONSTANT)
    QString importDecimalPoint() const { return translate("Import", "Point: 1,234.56"); }
    Q_PROPERTY(QString importDecimalComma READ importDecimalComma CONSTANT)
    QString importDecimalComma() const { return translate("Import", "Comma: 1 234,56"); }
    //: The choice of how the file writes spending.
    Q_PROPERTY(QString importSigns READ importSigns CONSTANT)
    QString importSigns() const { return translate("Import", "Amounts"); }
    Q_PROPERTY(QString importOutflowsNegative READ importOutflowsNegative CONSTANT)
    QString importOutflowsNegative() const { return translate("Import", "Spending is negative"); }
    Q_PROPERTY(QString importOutflowsPositive READ importOutflowsPositive CONSTANT)
    QString importOutflowsPositive() const
    {
        return translate("Import", "Every amount is spending");
    }
    Q_PROPERTY(QString importDebitCredit READ importDebitCredit CONSTANT)
    QString importDebitCredit() const { return translate("Import", "Debit and credit columns"); }
    Q_PROPERTY(QString importFileCurrency READ importFileCurrency CONSTANT)
    QString importFileCurrency() const { return translate("Import", "Currency of the file"); }
    Q_PROPERTY(QString importIncludeDuplicates READ importIncludeDuplicates CONSTANT)
    QString importIncludeDuplicates() const
    {
        return translate("Import", "Import the duplicates too");
    }
    Q_PROPERTY(QString importCreateTags READ importCreateTags CONSTANT)
    QString importCreateTags() const { return translate("Import", "Make the new tags"); }
    Q_PROPERTY(QString importNewTag READ importNewTag CONSTANT)
    QString importNewTag() const { return translate("Import", "New tag"); }
    //: A choice of what a tag of the file becomes; %1 is its name in the file.
    Q_INVOKABLE QString importTagOfFile(const QString& name) const
    {
        return translate("Import", "Tag “%1” of the file").arg(name);
    }
    //: The message bar's button that takes the import back.
    Q_PROPERTY(QString importUndo READ importUndo CONSTANT)
    QString importUndo() const { return translate("Import", "Undo"); }
    //: The button that starts the import.
    Q_PROPERTY(QString importStart READ importStart CONSTANT)
    QString importStart() const { return translate("Import", "Import"); }
    Q_PROPERTY(QString importCancel READ importCancel CONSTANT)
    QString importCancel() const { return translate("Import", "Cancel"); }
    Q_PROPERTY(QString importing READ importing CONSTANT)
    QString importing() const { return translate("Import", "Importing…"); }
    Q_PROPERTY(QString importCancelled READ importCancelled CONSTANT)
    QString importCancelled() const
    {
        return translate("Import", "Import cancelled: nothing was written.");
    }
    Q_PROPERTY(QString importUndone READ importUndone CONSTANT)
    QString importUndone() const { return translate("Import", "The import was taken back"); }
    Q_PROPERTY(QString importFailed READ importFailed CONSTANT)
    QString importFailed() const
    {
        return translate("Import", "The import failed: nothing was written.");
    }
    Q_PROPERTY(QString importProblemDuplicate READ importProblemDuplicate CONSTANT)
    QString importProblemDuplicate() const { return translate("Import", "Duplicate"); }
    //: Why a row is not imported: the money came in.
    Q_PROPERTY(QString importProblemInflow READ importProblemInflow CONSTANT)
    QString importProblemInflow() const { return translate("Import", "Money received"); }
    Q_PROPERTY(QString importProblemDate READ importProblemDate CONSTANT)
    QString importProblemDate() const { return translate("Import", "Unreadable date"); }
    Q_PROPERTY(QString importProblemAmount READ importProblemAmount CONSTANT)
    QString importProblemAmount() const { return translate("Import", "Unreadable amount"); }
    Q_PROPERTY(QString importProblemNoAmount READ importProblemNoAmount CONSTANT)
    QString importProblemNoAmount() const { return translate("Import", "No amount"); }
    Q_PROPERTY(QString importPreview READ importPreview CONSTANT)
    QString importPreview() const { return translate("Import", "Preview"); }
    //: A column the file does not name; %1 is its number, from 1.
    Q_INVOKABLE QString importColumn(const QString& number) const
    {
        return translate("Import", "Column %1").arg(number);
    }
    // `n` chooses the form and `number` is put in it.
    //: %1 is the number, written with the language's group separator ("1 250").
    QString importWillImport(int n, const QString& number) const
    {
        if (n == 1)
            return translate("Import", "%1 expense will be imported", nullptr, n).arg(number);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Import", "%1 expenses will be imported", nullptr, n).arg(number);
    }
    //: %1 is the number, written with the language's group separator ("1 250").
    QString importDuplicates(int n, const QString& number) const
    {
        if (n == 1)
            return translate("Import", "%1 looks like a duplicate", nullptr, n).arg(number);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Import", "%1 look like duplicates", nullptr, n).arg(number);
    }
    //: %1 is the number, written with the language's group separator ("1 250").
    QString importInflows(int n, const QString& number) const
    {
        if (n == 1)
            return translate("Import", "%1 inflow skipped", nullptr, n).arg(number);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Import", "%1 inflows skipped", nullptr, n).arg(number);
    }
    //: %1 is the number, written with the language's group separator ("1 250").
    QString importUnreadableRows(int n, const QString& number) const
    {
        if (n == 1)
            return translate("Import", "%1 row cannot be read", nullptr, n).arg(number);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Import", "%1 rows cannot be read", nullptr, n).arg(number);
    }
    //: %1 is the number, written with the language's group separator ("1 250").
    QString importDone(int n, const QString& number) const
    {
        if (n == 1)
            return translate("Import", "%1 expense imported", nullptr, n).arg(number);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Import", "%1 expenses imported", nullptr, n).arg(number);
    }
    //: %1 is the number, written with the language's group separator ("1 250").
    QString importNewTags(int n, const QString& number) const
    {
        if (n == 1)
            return translate("Import", "%1 new tag", nullptr, n).arg(number);
        //: English's form for every count but 1: the same forms as the text for 1.
        return translate("Import", "%1 new tags", nullptr, n).arg(number);
    }

    // Backups (a settings card) and the restore of a snapshot.
    Q_PROPERTY(QString backups READ backups CONSTANT)
    QString backups() const { return translate("Backups", "Backups"); }
    Q_PROPERTY(QString backupsNote READ backupsNote CONSTANT)
    QString backupsNote() const
    {
        return translate("Backups",
            "A copy of this device's data is taken at start and daily; the last 7 days "
            "and 4 weeks are kept.");
    }
    Q_PROPERTY(QString backUpNow READ backUpNow CONSTANT)
    QString backUpNow() const { return translate("Backups", "Back up now"); }
    //: The button that opens the list of backups to restore one from.
    Q_PROPERTY(QString restoreEllipsis READ restoreEllipsis CONSTANT)
    QString restoreEllipsis() const { return translate("Backups", "Restore…"); }
    Q_PROPERTY(QString noBackupYet READ noBackupYet CONSTANT)
    QString noBackupYet() const { return translate("Backups", "No backup yet"); }
    Q_PROPERTY(QString backupsUnavailable READ backupsUnavailable CONSTANT)
    QString backupsUnavailable() const
    {
        return translate("Backups", "Backups are not available on this device");
    }
    //: %1 is the newest backup's date and time, %2 its size, e.g. "12 MB".
    Q_INVOKABLE QString lastBackup(const QString& when, const QString& size) const
    {
        return translate("Backups", "Last backup: %1 · %2").arg(when, size);
    }
    //: %1 is the percentage done, e.g. 40.
    Q_INVOKABLE QString backingUp(const QString& percent) const
    {
        return translate("Backups", "Backing up… %1%").arg(percent);
    }
    //: %1 is why, e.g. "the disk is full".
    Q_INVOKABLE QString backupFailed(const QString& reason) const
    {
        return translate("Backups", "Backup failed: %1").arg(reason);
    }
    //: Why a backup failed, after "Backup failed: "; %1 is the folder's path.
    Q_INVOKABLE QString folderCannotBeMade(const QString& folder) const
    {
        return translate("Backups", "the folder %1 cannot be created").arg(folder);
    }
    //: Why a backup failed, after "Backup failed: "; %1 is the file's path.
    Q_INVOKABLE QString fileCannotBeWritten(const QString& file) const
    {
        return translate("Backups", "%1 cannot be written").arg(file);
    }
    //: Why a backup failed, after "Backup failed: ".
    Q_PROPERTY(QString diskFull READ diskFull CONSTANT)
    QString diskFull() const { return translate("Backups", "the disk is full"); }
    Q_PROPERTY(QString restoreTitle READ restoreTitle CONSTANT)
    QString restoreTitle() const { return translate("Backups", "Restore from a backup"); }
    //: Marks a backup in the list that was taken just before a restore.
    Q_PROPERTY(QString beforeRestoreCopy READ beforeRestoreCopy CONSTANT)
    QString beforeRestoreCopy() const
    {
        return translate("Backups", "copy taken before a restore");
    }
    Q_PROPERTY(QString restoreConfirmTitle READ restoreConfirmTitle CONSTANT)
    QString restoreConfirmTitle() const { return translate("Backups", "Restore this backup?"); }
    //: %1 is the backup's date and time.
    Q_INVOKABLE QString restoreConfirmText(const QString& when) const
    {
        return translate("Backups",
            "The data on this device will be replaced with the backup of %1. A copy of "
            "the current data is kept first.")
            .arg(when);
    }
    Q_PROPERTY(QString restoreSignedInNote READ restoreSignedInNote CONSTANT)
    QString restoreSignedInNote() const
    {
        return translate("Backups",
            "You are signed in: changes synced after this backup will come back from "
            "the server.");
    }
    Q_PROPERTY(QString restore READ restore CONSTANT)
    QString restore() const { return translate("Backups", "Restore"); }
    Q_PROPERTY(QString restoreDone READ restoreDone CONSTANT)
    QString restoreDone() const { return translate("Backups", "Backup restored"); }
    //: %1 is why, e.g. "the disk is full".
    Q_INVOKABLE QString restoreFailed(const QString& reason) const
    {
        return translate("Backups", "Restore failed: %1").arg(reason);
    }
    //: A file size in bytes; %1 is the number.
    Q_INVOKABLE QString sizeBytes(const QString& n) const
    {
        return translate("Backups", "%1 B").arg(n);
    }
    //: A file size in kilobytes; %1 is the number as the language writes it, e.g. "1,5".
    Q_INVOKABLE QString sizeKilobytes(const QString& n) const
    {
        return translate("Backups", "%1 KB").arg(n);
    }
    //: A file size in megabytes; %1 is the number as the language writes it, e.g. "1,5".
    Q_INVOKABLE QString sizeMegabytes(const QString& n) const
    {
        return translate("Backups", "%1 MB").arg(n);
    }
    //: A file size in gigabytes; %1 is the number as the language writes it, e.g. "1,5".
    Q_INVOKABLE QString sizeGigabytes(const QString& n) const
    {
        return translate("Backups", "%1 GB").arg(n);
    }

    // The page of recently deleted rows.
    Q_PROPERTY(QString recentlyDeleted READ recentlyDeleted CONSTANT)
    QString recentlyDeleted() const { return translate("RecentlyDeleted", "Recently deleted"); }
    Q_PROPERTY(QString recentlyDeletedNote READ recentlyDeletedNote CONSTANT)
    QString recentlyDeletedNote() const
    {
        return translate(
            "RecentlyDeleted", "Expenses, payments and plans deleted in the last 30 days.");
    }
    Q_PROPERTY(QString nothingDeleted READ nothingDeleted CONSTANT)
    QString nothingDeleted() const { return translate("RecentlyDeleted", "Nothing deleted"); }
    Q_PROPERTY(QString nothingDeletedNote READ nothingDeletedNote CONSTANT)
    QString nothingDeletedNote() const
    {
        return translate("RecentlyDeleted", "What you delete stays here for 30 days.");
    }
    //: A button; %1 is how many rows are selected.
    Q_INVOKABLE QString restoreSelected(const QString& count) const
    {
        return translate("RecentlyDeleted", "Restore selected (%1)").arg(count);
    }
    //: After a restore; %1 is how many rows came back.
    Q_INVOKABLE QString restoredCount(const QString& count) const
    {
        return translate("RecentlyDeleted", "Restored: %1").arg(count);
    }
    //: %1 is when the row was deleted: its date and time.
    Q_INVOKABLE QString deletedOn(const QString& when) const
    {
        return translate("RecentlyDeleted", "deleted %1").arg(when);
    }
    //: The check box of a deleted row; %1 is the row's title, or for screen readers what the row
    //: is.
    Q_INVOKABLE QString selectRow(const QString& what) const
    {
        return translate("RecentlyDeleted", "Select %1").arg(what);
    }
    Q_PROPERTY(QString loading READ loading CONSTANT)
    QString loading() const { return translate("RecentlyDeleted", "Loading…"); }

protected:
    // A set whose texts come from `catalogue`; texts missing there stay English.
    AppLocalizations(QString localeName, const QTranslator* catalogue);

private:
    // `source` of `context` in this set's language; lupdate collects the English of every call.
    QString translate(
        const char* context, const char* source, const char* disambiguation = nullptr) const;
    // The same for a count: the catalogue picks the language's form for `n`, and "%n" in it
    // becomes the count's digits.
    QString translate(
        const char* context, const char* source, const char* disambiguation, int n) const;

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
