/*
 * Keeps a map of tags by id in step with the tags node, and passes money formatting and deletion
 * on to shared code. When the node changes, the map is rebuilt whole before tagsChanged goes out,
 * so bindings read the new tags.
 */
#include "presentation/expense_actions.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/money.h"
#include "core/widgets/tag_values.h"
#include "presentation/expense_delete.h"
#include "presentation/expense_variant.h"

#include <QPointer>

#include <cmath>

namespace dravik {

ExpenseActions* ExpenseActions::create(QQmlEngine* engine, QJSEngine*)
{
    Session* session = Session::requireFor(engine, "ExpenseActions");
    return session ? new ExpenseActions(*session) : nullptr;
}

ExpenseActions::ExpenseActions(Session& session, QObject* parent)
    : SessionViewModel(parent)
{
    attach(session);
}

ExpenseActions::~ExpenseActions() = default;

void ExpenseActions::attached(Session&)
{
    watch(tagValuesProvider, [this] {
        readTags();
        emit tagsChanged();
    });
    readTags();
}

void ExpenseActions::readTags()
{
    tagsById_.clear();
    for (const TagValue& t :
        readNode(QList<TagValue>(), [](auto& c) { return c.read(tagValuesProvider); }))
        tagsById_.insert(t.id, QVariant::fromValue(t));
}

QString ExpenseActions::formatMoney(double amountMinor, const QString& code) const
{
    // QML hands the amount over as a double; llround takes halves away from zero, so 1250.5
    // becomes 1251.
    return Money::format(std::llround(amountMinor), currencyFromCode(code));
}

void ExpenseActions::deleteExpense(const QString& id)
{
    if (!session())
        return;
    // The delete runs in the background and may fail after this object is gone, so the callback
    // checks a QPointer before emitting.
    QPointer<ExpenseActions> self(this);
    deleteExpenseFromFeed(*session(), id, [self, id] {
        if (self)
            emit self->deleteFailed(id);
    });
}

} // namespace dravik
