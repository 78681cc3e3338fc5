/*
 * Turns the raw strings of the quick-add sheet into labels, merged fields and a row to store,
 * keeping nothing between calls. The recurrence value splits entries in two: "none" is a one-off
 * expense, and whatever else it holds, even a value the menu lacks, counts as a rule. Day keys
 * that do not parse are shown as they came. The id maker, the clock value and today's key come
 * from the caller.
 */
#include "features/expenses/quick_add_form.h"

#include "core/utils/dates.h"
#include "core/utils/text_length.h"
#include "l10n/app_localizations.h"
#include "presentation/amount_input.h"
#include "presentation/date_text.h"

#include <dravik/protocol/limits.h>

#include <QUuid>

namespace dravik::quick_add {

namespace {
const QString kNone = QStringLiteral("none");
const QString kEmDash = QStringLiteral("\u2014");
} // namespace

QStringList recurrenceValues()
{
    return {kNone, QStringLiteral("weekly"), QStringLiteral("monthly"), QStringLiteral("yearly")};
}

QString recurrenceLabel(const QString& value, const AppLocalizations& texts)
{
    if (value == kNone)
        return texts.recurrenceOnce();
    if (value == QLatin1String("weekly"))
        return texts.recurrenceWeekly();
    if (value == QLatin1String("monthly"))
        return texts.recurrenceMonthly();
    if (value == QLatin1String("yearly"))
        return texts.recurrenceYearly();
    return value;
}

SuggestedFields takeSuggestion(const SuggestedFields& form, const QString& title,
    std::int64_t amountMinor, const QString& currency, const std::optional<QString>& tagId)
{
    SuggestedFields out = form;
    // Trimming serves only the test: a title of nothing but spaces is replaced, while a typed one
    // keeps its spaces.
    if (out.title.trimmed().isEmpty())
        out.title = title;
    if (out.amount.trimmed().isEmpty()) {
        out.amount = amount_input::amountText(amountMinor);
        // The code passes through the Currency type and back, so the form gets a code it can show
        // even when the suggestion carries another.
        out.currency = currencyCode(currencyFromCode(currency));
    }
    if (out.tagId.isEmpty())
        out.tagId = tagId.value_or(QString());
    return out;
}

QString sheetTitle(bool isEdit, bool isRule, const AppLocalizations& texts)
{
    if (isRule)
        return isEdit ? texts.recurringPayment() : texts.newPayment();
    return isEdit ? texts.editExpense() : texts.addExpense();
}

QString datePillLabel(
    const QString& date, const QString& today, bool isRule, const AppLocalizations& texts)
{
    QString label;
    if (date == today) {
        label = texts.today();
    } else {
        const auto day = Dates::parseDay(date);
        label = day ? formatDateOfYear(*day, QStringLiteral("d MMM"), QStringLiteral("d MMM yyyy"),
                    today, texts.localeName())
                    : date;
    }
    return isRule ? texts.firstPayment() + QStringLiteral(": ") + label : label;
}

QString endPillLabel(const std::optional<QString>& until, const AppLocalizations& texts)
{
    if (!until)
        return texts.lastPayment() + QStringLiteral(": \u2014");
    const auto day = Dates::parseDay(*until);
    return texts.lastPayment() + QStringLiteral(": ")
        + (day ? formatDatePattern(*day, QStringLiteral("d MMM yyyy"), texts.localeName())
               : *until);
}

std::optional<ExpensesCompanion> buildChangeSet(const Fields& fields,
    const std::optional<QString>& editId, const std::function<QString()>& newId, std::int64_t nowMs)
{
    // Tested first, so `newId` is not called for a form that cannot be saved.
    const std::optional<std::int64_t> amount = Money::parse(fields.amount);
    if (!amount || *amount == 0)
        return std::nullopt;
    const bool isRule = fields.recurrence != kNone;
    // Within the server's lengths, so the row is never refused; the fields stop there too.
    const QString title = cutToCodePoints(fields.title.trimmed(), protocol::kMaxTitleChars);

    ExpensesCompanion c;
    c.id = editId ? *editId : newId();
    // A title of spaces has been trimmed to nothing by now and is stored as a dash.
    c.title = title.isEmpty() ? kEmDash : title;
    // Trimming before the cut keeps leading spaces from using up the limit.
    c.note = cutToCodePoints(fields.note.trimmed(), protocol::kMaxNoteChars);
    c.amountMinor = *amount;
    c.currency = currencyCode(fields.currency);
    c.tagId = fields.tagId;
    c.spentOn = fields.date;
    c.recurrence = fields.recurrence;
    // A rule switched to "Once" loses its end day.
    c.recurrenceUntil = isRule ? fields.until : std::optional<QString>();
    c.updatedAtMs = nowMs;
    return c;
}

std::optional<QString> savedElsewhere(const QString& day, const QString& recurrence,
    const QDate& shownMonth, const QString& today, const AppLocalizations& texts)
{
    const auto date = Dates::parseDay(day);
    if (!date || recurrence != kNone)
        return std::nullopt;
    // Year and month are both compared, so December 2024 and December 2025 count as different
    // months.
    if (date->year() == shownMonth.year() && date->month() == shownMonth.month())
        return std::nullopt;
    const auto now = Dates::parseDay(today);
    // For 12 December 2025 the text ends in "12 December" while today is in 2025 and in "12
    // December 2025" once it is 2026. A `today` that does not parse also spells out the year.
    const bool sameYear = now && now->year() == date->year();
    const QString pattern = sameYear ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM yyyy");
    return texts.savedTo(formatDatePattern(*date, pattern, texts.localeName()));
}

QString newExpenseId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace dravik::quick_add
