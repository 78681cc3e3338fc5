#include "presentation/expense_actions.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/money.h"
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
    : QObject(parent)
    , session_(&session)
{
    scope_.watch(session.container(), tagsProvider, [this] {
        readTags();
        emit tagsChanged();
    });
    readTags();
}

ExpenseActions::~ExpenseActions() = default;

void ExpenseActions::readTags()
{
    tagsById_.clear();
    if (!session_)
        return;
    const QList<Tag> tags = readOr(session_->container(), QList<Tag>(), [](auto& c) {
        const auto& data = c.read(tagsProvider).valueOrNull();
        return data ? *data : QList<Tag>();
    });
    for (const Tag& t : tags)
        tagsById_.insert(t.id, QVariant::fromValue(tagValue(t)));
}

QString ExpenseActions::formatMoney(double amountMinor, const QString& code) const
{
    return Money::format(std::llround(amountMinor), currencyFromCode(code));
}

void ExpenseActions::deleteExpense(const QString& id)
{
    if (!session_)
        return;
    QPointer<ExpenseActions> self(this);
    deleteExpenseFromFeed(*session_, id, [self, id] {
        if (self)
            emit self->deleteFailed(id);
    });
}

} // namespace dravik
