/*
 * Serves expense rows with the tag map, money text and delete. Nothing is subscribed until
 * tagsById is first read; each read then checks that the subscription belongs to the current
 * screen container and renews it if not. A change of the tags node refills the map first and
 * signals second, so a binding that reads again on the signal gets the new tags.
 */
#include "features/expenses/expense_actions.h"

#include "core/providers/app_providers.h"
#include "core/utils/money.h"
#include "features/expenses/expense_variant.h"
#include "features/expenses/home_model.h"
#include "features/expenses/screen_container.h"

#include <QPointer>

#include <cmath>

namespace dravik {

ExpenseActions::ExpenseActions(QObject* parent)
    : QObject(parent)
{
}

ExpenseActions::~ExpenseActions() = default;

void ExpenseActions::subscribe()
{
    // Follows whichever container the screens read now (tests install their own).
    ProviderContainer* c = &screenContainer();
    if (c == container_ && sub_.active())
        return;
    container_ = c;
    sub_ = c->listen(
        tagsProvider,
        [this](const auto&, const auto&) {
            readTags();
            emit tagsChanged();
        },
        false, [](std::exception_ptr) {});
    readTags();
}

void ExpenseActions::readTags()
{
    // Cleared before the read, so a node without a value, or a read that throws, leaves the map
    // empty and not stale.
    tagsById_.clear();
    try {
        const auto& data = container_->read(tagsProvider).valueOrNull();
        if (data)
            for (const Tag& t : *data)
                tagsById_.insert(t.id, tagToVariant(t));
    } catch (...) {
    }
}

QVariantMap ExpenseActions::tagsById()
{
    subscribe();
    return tagsById_;
}

QString ExpenseActions::formatMoney(double amountMinor, const QString& code) const
{
    return Money::format(std::llround(amountMinor), currencyFromCode(code));
}

void ExpenseActions::deleteExpense(const QString& id)
{
    // The callback may run after this object is gone; the guarded pointer is then null and no
    // signal is sent.
    QPointer<ExpenseActions> self(this);
    deleteExpenseFromFeed(screenContainer(), id, [self, id] {
        if (self)
            emit self->deleteFailed(id);
    });
}

} // namespace dravik
