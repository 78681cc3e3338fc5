#pragma once

#include "l10n/app_localizations.h"

namespace dravik {

// The English texts.
class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override;
    QString appTitle() const override;
    QString feed() const override;
    QString calendar() const override;
    QString plans() const override;
    QString stats() const override;
    QString continueWithoutSigningIn() const override;
    QString languageSystem() const override;
    QString languageRussian() const override;
    QString languageEnglish() const override;
    QString expenseButton() const override;
    QString expenseShortcut() const override;
    QString paymentButton() const override;
    QString planButton() const override;
    QString recurringHint() const override;
    QString planHint() const override;
    QString emptyFeedTitle() const override;
    QString emptyFeedMessage() const override;
    QString today() const override;
    QString yesterday() const override;
    QString total() const override;
    QString spentIn(const QString& month) const override;
    QString overBudget(const QString& amount) const override;
    QString budgetLeft(const QString& left, const QString& perDay) const override;
    QString budgetTooltip() const override;
    QString upcoming() const override;
    QString upcomingTooltip() const override;
    QString nothingScheduled() const override;
    QString wishlistWithoutDate() const override;
    QString recurringBadge() const override;
    QString recurrenceOnce() const override;
    QString recurrenceWeekly() const override;
    QString recurrenceMonthly() const override;
    QString recurrenceYearly() const override;
    QString addExpense() const override;
    QString editExpense() const override;
    QString newPayment() const override;
    QString recurringPayment() const override;
    QString deleteAction() const override;
    QString titleHint() const override;
    QString noteHint() const override;
    QString ruleExplanation() const override;
    QString save() const override;
    QString firstPayment() const override;
    QString makeRecurringTooltip() const override;
    QString ruleEndTooltip() const override;
    QString lastPayment() const override;
    QString previousMonth() const override;
    QString nextMonth() const override;
    QString upcomingPlan() const override;
    QString upcomingExpense() const override;
    QString amountLabel() const override;
    QString currencyRub() const override;
    QString currencyUsd() const override;
    QString dateLabel() const override;
    QString repeatLabel() const override;
    QString clearLastPayment() const override;
    QString back() const override;
    QString previousYear() const override;
    QString nextYear() const override;
    QString settings() const override;
    QString versionLabel(const QString& version) const override;
    QString language() const override;
    QString monthlyBudget() const override;
    QString monthlyBudgetNote() const override;
    QString data() const override;
    QString exportCsv() const override;
    QString account() const override;
    QString syncIdle() const override;
    QString syncSyncing() const override;
    QString syncOk() const override;
    QString syncError() const override;
    QString syncOffline() const override;
    QString signedInAs(const QString& email) const override;
    QString syncNow() const override;
    QString signOut() const override;
    QString notSignedIn() const override;
    QString signInWithEmail() const override;
    QString advanced() const override;
    QString serverUrl() const override;
    QString signInTitle() const override;
    QString signInExplanation() const override;
    QString codeSentTo(const QString& email) const override;
    QString emailLabel() const override;
    QString getCode() const override;
    QString codeFromEmail() const override;
    QString signInButton() const override;
    QString useDifferentEmail() const override;
    QString sendCodeAgain() const override;
    QString busyLabel() const override;
    QString updateAvailable() const override;
    QString update() const override;
    QString upToDate() const override;
    QString checkForUpdates() const override;
};

} // namespace dravik
