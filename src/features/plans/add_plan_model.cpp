/*
 * Holds the fields of a sheet that adds or edits one plan, and turns them into a store write.
 * start() fills them from an existing plan, or clears edit_ for a new one, and the setters then
 * change them one at a time. save() gathers the fields into PlanFields, has plans::buildPlan make
 * the change from them, and passes it through the undo history to startWrite. remove() takes the
 * same route for the plan being edited.
 */
#include "features/plans/add_plan_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/undo_history.h"
#include "core/utils/dates.h"
#include "core/widgets/tag_values.h"
#include "features/plans/plans_logic.h"
#include "l10n/app_localizations.h"
#include "presentation/expense_variant.h"
#include "presentation/plan_variant.h"

namespace dravik {

AddPlanModel::AddPlanModel(QObject* parent)
    : SheetWrite(parent)
{
}

// Attaching in this constructor's body, not in the base constructor, lets a virtual call made from
// here reach this class's own overrides.
AddPlanModel::AddPlanModel(Session& session, QObject* parent)
    : AddPlanModel(parent)
{
    attach(session);
}

AddPlanModel::~AddPlanModel() = default;

void AddPlanModel::attached(Session&)
{
    watch(tagValuesProvider, [this] { readTags(); });
    readTags();
}

void AddPlanModel::readTags()
{
    // Without a session the tags read earlier stay in place and no signal goes out.
    if (!session())
        return;
    tags_ = readNode(QList<TagValue>(), [](auto& c) { return c.read(tagValuesProvider); });
    emit tagsChanged();
}

void AddPlanModel::start(const QVariant& edit)
{
    // A value that is not a map converts to an empty one, so it starts a new plan.
    const QVariantMap map = edit.toMap();
    if (map.contains(QStringLiteral("id"))) {
        const WishlistItem w = planFromVariant(map);
        edit_ = w;
        title_ = w.title;
        amount_ = plans::amountText(w.amountMinor);
        note_ = w.note;
        currency_ = currencyCode(currencyFromCode(w.currency));
        storedCurrency_ = w.currency;
        // The chip of the section it is listed under is the one shown chosen, and saved.
        priority_ = plans::listedPriority(w.priority);
        tagId_ = w.tagId.value_or(QString());
        plannedOn_ = w.plannedOn.value_or(QString());
    } else {
        // An empty edit_ makes remove() do nothing. A code left in storedCurrency_ from an earlier
        // edit could be written over the new plan's currency by keepStoredCurrency().
        edit_.reset();
        storedCurrency_.clear();
    }
    emit fieldsChanged();
}

DRAVIK_SETTER(AddPlanModel, setTitle, title_, fieldsChanged)
DRAVIK_SETTER(AddPlanModel, setAmount, amount_, fieldsChanged)
DRAVIK_SETTER(AddPlanModel, setNote, note_, fieldsChanged)
DRAVIK_SETTER(AddPlanModel, setTagId, tagId_, fieldsChanged)

void AddPlanModel::setCurrency(const QString& v)
{
    // Normalised before the comparison, so a code that reads as the currency already shown emits
    // nothing.
    const QString code = currencyCode(currencyFromCode(v));
    if (code == currency_)
        return;
    currency_ = code;
    emit fieldsChanged();
}

void AddPlanModel::setPriority(int v)
{
    if (v == priority_)
        return;
    priority_ = v;
    emit fieldsChanged();
}

void AddPlanModel::setPlannedOn(const QString& v)
{
    // A picked day only: the sheet has no way to clear it.
    if (v == plannedOn_ || !Dates::parseDay(v))
        return;
    plannedOn_ = v;
    emit fieldsChanged();
}

void AddPlanModel::toggleTag(const QString& id)
{
    // Choosing the chosen tag again clears it; a plan holds one tag at most.
    setTagId(tagId_ == id ? QString() : id);
}

QString AddPlanModel::dateLabel() const
{
    const QString today = session() ? Dates::today(session()->clock()) : QString();
    return plans::plannedDayLabel(
        plannedOn_.isEmpty() ? std::nullopt : std::optional(plannedOn_), today, texts());
}

namespace {
plans::PickerRange rangeFor(const QString& plannedOn, Session* session)
{
    const QDate today = session ? session->clock().now().date() : QDate::currentDate();
    return plans::plannedDayRange(
        plannedOn.isEmpty() ? std::nullopt : std::optional(plannedOn), today);
}
} // namespace

QString AddPlanModel::pickerFrom() const
{
    return rangeFor(plannedOn_, session()).from;
}

QString AddPlanModel::pickerInitial() const
{
    return rangeFor(plannedOn_, session()).initial;
}

QString AddPlanModel::pickerTo() const
{
    return rangeFor(plannedOn_, session()).to;
}

QList<PriorityOption> AddPlanModel::priorities() const
{
    QList<PriorityOption> out;
    for (int p = 1; p <= plans::kPriorities; ++p)
        out.append(PriorityOption{p, plans::priorityLabel(p, texts())});
    return out;
}

void AddPlanModel::save()
{
    if (!canWrite())
        return;
    plans::PlanFields f;
    f.title = title_;
    f.amount = amount_;
    f.note = note_;
    f.currency = currencyFromCode(currency_);
    f.priority = priority_;
    // An empty string stands for "none" in the model's fields and becomes nullopt here, the
    // reverse of value_or in start().
    f.tagId = tagId_.isEmpty() ? std::nullopt : std::optional(tagId_);
    f.plannedOn = plannedOn_.isEmpty() ? std::nullopt : std::optional(plannedOn_);
    ProviderContainer& c = *container();
    auto db = c.read(dbProvider);
    auto changes = plans::buildPlan(f, edit_, plans::newId, db->nowMs());
    if (!changes)
        return; // a blank title: the sheet stays as it is
    // Has to come after buildPlan, whose currency it may replace, and before savePlan takes the
    // changes.
    keepStoredCurrency(*changes);
    startWrite(c.read(undoHistoryProvider)->savePlan(*changes));
}

void AddPlanModel::remove()
{
    // Deletes by the id start() was given; unsaved field edits play no part.
    if (!canWrite() || !edit_)
        return;
    startWrite(container()->read(undoHistoryProvider)->deletePlan(edit_->id));
}

// Compares with the currency shown now, not with whether it was ever touched: for a stored "EUR",
// toggling away from roubles and back still writes "EUR", while leaving the other side chosen
// writes that one.
template <typename Changes> void AddPlanModel::keepStoredCurrency(Changes& changes) const
{
    // A code the toggle has no side for (an older store's "EUR", read as roubles) is kept as
    // stored while the toggle still shows what it reads as.
    if (!storedCurrency_.isEmpty() && currencyCode(currencyFromCode(storedCurrency_)) == currency_)
        changes.currency = storedCurrency_;
}

} // namespace dravik
