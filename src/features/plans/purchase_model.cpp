/*
 * Keeps what the user enters while buying a plan and hands it on as one write. Attaching a session
 * sets the day to today, `start` loads the plan, the setters change the amount and day, and `save`
 * builds the expense and the purchased item from them. The setters notify through one shared
 * signal, which also refreshes the derived labels.
 */
#include "features/plans/purchase_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/undo_history.h"
#include "core/state/state_scope.h"
#include "core/utils/dates.h"
#include "core/utils/money.h"
#include "features/plans/plans_logic.h"
#include "l10n/app_localizations.h"
#include "presentation/plan_variant.h"

namespace dravik {

PurchaseModel::PurchaseModel(QObject* parent)
    : SheetWrite(parent)
{
}

PurchaseModel::PurchaseModel(Session& session, QObject* parent)
    : PurchaseModel(parent)
{
    attach(session);
}

PurchaseModel::~PurchaseModel() = default;

void PurchaseModel::attached(Session&)
{
    date_ = todayKey();
}

QString PurchaseModel::todayKey() const
{
    if (!session())
        return {};
    return readNode(
        Dates::today(session()->clock()), [](auto& c) { return c.read(todayProvider); });
}

// Leaves the day alone, so today from `attached` stays. A plan without an amount starts with an
// empty field.
void PurchaseModel::start(const QVariant& item)
{
    item_ = planFromVariant(item.toMap());
    amount_ = plans::amountText(item_.amountMinor);
    emit fieldsChanged();
}

void PurchaseModel::setAmount(const QString& v)
{
    if (v == amount_)
        return;
    amount_ = v;
    emit fieldsChanged();
}

void PurchaseModel::setDate(const QString& v)
{
    // Rejecting a key that does not parse keeps the last good day for the expense; "" is refused
    // too.
    if (v == date_ || !Dates::parseDay(v))
        return;
    date_ = v;
    emit fieldsChanged();
}

QString PurchaseModel::currencySymbol() const
{
    return dravik::currencySymbol(currencyFromCode(item_.currency));
}

QString PurchaseModel::dateLabel() const
{
    return plans::purchaseDayLabel(date_, todayKey(), texts());
}

// The empty id check stops a save before `start` has loaded a plan.
void PurchaseModel::save()
{
    if (!canWrite() || item_.id.isEmpty())
        return;
    ProviderContainer& c = *container();
    auto db = c.read(dbProvider);
    auto purchase = plans::buildPurchase(item_, amount_, date_, plans::newId, db->nowMs());
    if (!purchase)
        return; // nothing to pay: the sheet stays open
    // Both rows go into a single call on the undo history, so the expense and the plan's purchased
    // mark belong to one operation.
    startWrite(c.read(undoHistoryProvider)
                   ->purchase(std::move(purchase->expense), std::move(purchase->item)));
}

} // namespace dravik
