/*
 * Holds the fields of one sheet as plain strings and carries them to the store. attached() sets
 * the date to today and begins to watch tags and suggestions; start() has to come after it, or the
 * date it loads would be overwritten. save() packs the fields for buildChangeSet() and passes the
 * resulting row to the undo history, where remove() sends the id of the edited row. Fields and
 * their labels share one signal; the suggestions have their own, because editing and recurrence
 * decide whether they show.
 */
#include "features/expenses/quick_add_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/undo_history.h"
#include "core/utils/dates.h"
#include "core/utils/money.h"
#include "core/widgets/tag_values.h"
#include "features/expenses/quick_add_form.h"
#include "l10n/app_localizations.h"
#include "presentation/amount_input.h"
#include "presentation/expense_variant.h"

namespace dravik {

QuickAddModel::QuickAddModel(QObject* parent)
    : SheetWrite(parent)
{
}

QuickAddModel::QuickAddModel(Session& session, QObject* parent)
    : QuickAddModel(parent)
{
    attach(session);
}

void QuickAddModel::attached(Session&)
{
    date_ = todayKey();
    // Watching the suggestions keeps that auto-disposed node alive exactly as long as the
    // sheet.
    watch(tagValuesProvider, [this] { readTags(); });
    watch(suggestionsProvider, [this] { readSuggestions(); });
    // The current values are read at once instead of waiting for a callback. Tags come first
    // because the suggestions look up their colours in tags_.
    readTags();
    readSuggestions();
}

QString QuickAddModel::todayKey() const
{
    if (!session())
        return {};
    return readNode(
        Dates::today(session()->clock()), [](auto& c) { return c.read(todayProvider); });
}

QuickAddModel::~QuickAddModel() = default;

void QuickAddModel::start(
    const QVariant& edit, const QString& initialDate, const QString& initialRecurrence)
{
    const QVariantMap map = edit.toMap();
    // Only a map with an "id" opens an edit. A null value becomes an empty map and so a new entry.
    if (!map.isEmpty() && map.contains(QStringLiteral("id"))) {
        const Expense e = expenseFromVariant(map);
        editId_ = e.id;
        amount_ = amount_input::amountText(e.amountMinor);
        title_ = e.title;
        note_ = e.note;
        // currency_ holds what the toggle can show and storedCurrency_ the row's own code;
        // keepStoredCurrency() compares the two on saving.
        currency_ = currencyCode(currencyFromCode(e.currency));
        storedCurrency_ = e.currency;
        tagId_ = e.tagId.value_or(QString());
        date_ = e.spentOn;
        recurrence_ = e.recurrence;
        until_ = e.recurrenceUntil.value_or(QString());
        showNote_ = !e.note.isEmpty();
    } else {
        // A new entry sets only the id, the stored code and the initial values given. Amount,
        // title and the other fields keep what they held, which on a fresh model is their default.
        editId_.reset();
        storedCurrency_.clear();
        if (!initialDate.isEmpty())
            date_ = initialDate;
        if (!initialRecurrence.isEmpty())
            recurrence_ = initialRecurrence;
    }
    emit fieldsChanged();
    // suggestions() depends on isEdit() and isRule(), both of which may just have changed.
    emit suggestionsChanged();
}

void QuickAddModel::onLanguageChanged()
{
    // Labels are built from texts() on each read, so the signal is enough for them. The chips are
    // stored ready-made and have to be rebuilt.
    emit fieldsChanged();
    readSuggestions();
}

DRAVIK_SETTER(QuickAddModel, setAmount, amount_, fieldsChanged)
DRAVIK_SETTER(QuickAddModel, setTitle, title_, fieldsChanged)
DRAVIK_SETTER(QuickAddModel, setNote, note_, fieldsChanged)
DRAVIK_SETTER(QuickAddModel, setTagId, tagId_, fieldsChanged)
DRAVIK_SETTER(QuickAddModel, setDate, date_, fieldsChanged)
DRAVIK_SETTER(QuickAddModel, setUntil, until_, fieldsChanged)

void QuickAddModel::setCurrency(const QString& v)
{
    // Compared after conversion, so a code that reads as the currency already chosen changes
    // nothing.
    const QString code = currencyCode(currencyFromCode(v));
    if (code == currency_)
        return;
    currency_ = code;
    emit fieldsChanged();
}

void QuickAddModel::setRecurrence(const QString& v)
{
    if (v == recurrence_)
        return;
    const bool wasRule = isRule();
    recurrence_ = v;
    emit fieldsChanged();
    // Going from "weekly" to "monthly" leaves the suggestions alone; only a step between "none"
    // and a rule shows or hides them.
    if (wasRule != isRule())
        emit suggestionsChanged();
}

void QuickAddModel::setShowNote(bool v)
{
    if (v == showNote_)
        return;
    showNote_ = v;
    emit fieldsChanged();
}

QString QuickAddModel::sheetTitle() const
{
    return quick_add::sheetTitle(isEdit(), isRule(), texts());
}

QString QuickAddModel::dateLabel() const
{
    return quick_add::datePillLabel(date_, todayKey(), isRule(), texts());
}

QString QuickAddModel::endLabel() const
{
    return quick_add::endPillLabel(
        until_.isEmpty() ? std::nullopt : std::optional<QString>(until_), texts());
}

QString QuickAddModel::recurrenceLabel() const
{
    return quick_add::recurrenceLabel(recurrence_, texts());
}

QList<RecurrenceOption> QuickAddModel::recurrenceOptions() const
{
    QList<RecurrenceOption> out;
    for (const QString& v : quick_add::recurrenceValues())
        out.append({v, quick_add::recurrenceLabel(v, texts())});
    return out;
}

QList<QuickAddSuggestion> QuickAddModel::suggestions() const
{
    // The list stays filled while hidden, so switching back to "none" shows the chips without
    // another read.
    return isEdit() || isRule() ? QList<QuickAddSuggestion>() : suggestionList_;
}

void QuickAddModel::readTags()
{
    if (!session())
        return;
    tags_ = readNode(QList<TagValue>(), [](auto& c) { return c.read(tagValuesProvider); });
    emit tagsChanged();
    readSuggestions(); // chip dots take their tag's colour
}

void QuickAddModel::readSuggestions()
{
    if (!session())
        return;
    // A failed read shows no suggestions.
    const QList<ExpenseSuggestion> list = lastOf(suggestionsProvider, QList<ExpenseSuggestion>());
    suggestionList_.clear();
    for (const ExpenseSuggestion& s : list) {
        // Stays empty for a suggestion without a tag, or with one that tags_ does not hold.
        QString color;
        for (const TagValue& tag : std::as_const(tags_)) {
            if (s.tagId && tag.id == *s.tagId) {
                color = tag.color;
                break;
            }
        }
        suggestionList_.append(
            {s.title, Money::format(s.amountMinor, currencyFromCode(s.currency)), color});
    }
    // Same entries in the same order as suggestionList_, so the index of a chip finds its raw
    // fields in applySuggestion().
    suggestionData_ = list;
    emit suggestionsChanged();
}

void QuickAddModel::toggleTag(const QString& id)
{
    // Choosing the tag already chosen clears it.
    setTagId(tagId_ == id ? QString() : id);
}

void QuickAddModel::applySuggestion(int index)
{
    // The index comes from the view and may be past the end once a shorter list has been read.
    if (index < 0 || index >= suggestionData_.size())
        return;
    const ExpenseSuggestion& s = suggestionData_.at(index);
    const quick_add::SuggestedFields taken = quick_add::takeSuggestion(
        {title_, amount_, currency_, tagId_}, s.title, s.amountMinor, s.currency, s.tagId);
    // All four fields are set before the one signal, so no listener sees the new amount with the
    // old currency.
    title_ = taken.title;
    amount_ = taken.amount;
    currency_ = taken.currency;
    tagId_ = taken.tagId;
    emit fieldsChanged();
}

void QuickAddModel::clearUntil()
{
    setUntil(QString());
}

void QuickAddModel::save()
{
    if (!canWrite())
        return;
    quick_add::Fields f;
    f.amount = amount_;
    f.title = title_;
    f.note = note_;
    f.currency = currencyFromCode(currency_);
    // The model's "" becomes nullopt, the form in which buildChangeSet() takes a missing tag or
    // end day.
    f.tagId = tagId_.isEmpty() ? std::nullopt : std::optional<QString>(tagId_);
    f.date = date_;
    f.recurrence = recurrence_;
    f.until = until_.isEmpty() ? std::nullopt : std::optional<QString>(until_);
    ProviderContainer& c = *container();
    auto db = c.read(dbProvider);
    auto changes = quick_add::buildChangeSet(f, editId_, quick_add::newExpenseId, db->nowMs());
    if (!changes)
        return; // nothing to save: the form stays as it is
    // Has to follow buildChangeSet(), which has just put the toggle's code into the row.
    keepStoredCurrency(*changes);
    startWrite(c.read(undoHistoryProvider)->saveExpense(*changes));
}

void QuickAddModel::remove()
{
    if (!canWrite() || !editId_)
        return;
    startWrite(container()->read(undoHistoryProvider)->deleteExpense(*editId_));
}

// With "EUR" stored and "RUB" on the toggle, a save writes "EUR"; with the toggle on "USD" it
// writes "USD". Only the final position counts, so going to "USD" and back keeps "EUR".
template <typename Changes> void QuickAddModel::keepStoredCurrency(Changes& changes) const
{
    // A code the toggle has no side for (an older store's "EUR", read as roubles) is kept as
    // stored while the toggle still shows what it reads as.
    if (!storedCurrency_.isEmpty() && currencyCode(currencyFromCode(storedCurrency_)) == currency_)
        changes.currency = storedCurrency_;
}

// Works from date_ and recurrence_ as they stand, so it has to be asked before start() loads other
// values.
QString QuickAddModel::savedNotice() const
{
    if (!session())
        return {};
    const QDate shown
        = readNode(Dates::monthStart(session()->clock().now().date()), [](auto& from) {
              return from.read(selectedMonthProvider);
          }).date();
    return quick_add::savedElsewhere(date_, recurrence_, shown, todayKey(), texts())
        .value_or(QString());
}

} // namespace dravik
