#pragma once

#include "core/db/records.h"
#include "core/utils/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace dravik {

class AppLocalizations;

// The quick-add sheet's rules, apart from drawing: initial values, labels of its pills and
// the change set its save writes.
namespace quick_add {

// The recurrence values in menu order: "none", "weekly", "monthly", "yearly".
QStringList recurrenceValues();
// "Once", "Weekly" ...; a value the sheet does not know (a row from the server) reads as
// its own text.
QString recurrenceLabel(const QString& value, const AppLocalizations& texts);

// "Add expense", "Edit expense", "New payment", "Recurring payment".
QString sheetTitle(bool isEdit, bool isRule, const AppLocalizations& texts);

// "Today" or "d MMM"; rules prefix "First payment: ".
QString datePillLabel(
    const QString& date, const QString& today, bool isRule, const AppLocalizations& texts);
// "Last payment: —" or "Last payment: d MMM yyyy".
QString endPillLabel(const std::optional<QString>& until, const AppLocalizations& texts);

// What the form holds when Save is pressed.
struct Fields {
    QString amount;
    QString title;
    QString note;
    Currency currency = Currency::rub;
    std::optional<QString> tagId;
    QString date;
    QString recurrence = QStringLiteral("none");
    std::optional<QString> until;
};

// The fields a suggestion chip may fill, as the form holds them.
struct SuggestedFields {
    QString title;
    QString amount;
    QString currency;
    QString tagId; // empty for none

    bool operator==(const SuggestedFields&) const = default;
};

// A chip taken: it fills what is still empty and never replaces what the person typed or
// chose, so a chip reached by Tab on the way to Save cannot wipe the form. The amount and
// its currency go together: a typed amount keeps the currency it was typed in.
SuggestedFields takeSuggestion(const SuggestedFields& form, const QString& title,
    std::int64_t amountMinor, const QString& currency, const std::optional<QString>& tagId);

// The change set of a save, or nothing when the amount does not parse or is 0. `editId`
// keeps the edited row's id; otherwise `newId` makes one.
std::optional<ExpensesCompanion> buildChangeSet(const Fields& fields,
    const std::optional<QString>& editId, const std::function<QString()>& newId,
    std::int64_t nowMs);

// What to tell after a one-off expense was saved on `day` while the month of `shownMonth`
// is on show elsewhere: "Saved to 12 December" ("12 December 2025" in another year than
// `today`'s). Nothing when the day lies in the month on show, or for a rule, which the plans
// list shows.
std::optional<QString> savedElsewhere(const QString& day, const QString& recurrence,
    const QDate& shownMonth, const QString& today, const AppLocalizations& texts);

// A random version-4 UUID, lower case, without braces.
QString newExpenseId();

} // namespace quick_add
} // namespace dravik
