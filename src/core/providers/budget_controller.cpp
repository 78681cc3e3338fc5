/*
 * Keeps one optional budget per currency as text under its own key in the store. Reading goes
 * through parse, so an empty or malformed text counts as no budget. setBudget writes the text and
 * then invalidates the node, so the new state is built from what was stored and not from the
 * argument.
 */
#include "core/providers/budget_controller.h"

#include "core/providers/store_nodes.h"

namespace dravik {

const AsyncNotifierProvider<BudgetController> budgetProvider("budgetProvider");

QString BudgetController::key(Currency currency)
{
    return QStringLiteral("budget.") + currencyCode(currency);
}

std::optional<std::int64_t> BudgetController::parse(const std::optional<QString>& text)
{
    bool ok = false;
    const qlonglong n = text.value_or(QString()).toLongLong(&ok, 10);
    // "250000" passes, while "", "0", "-5", "12.5" and a number too large for 64 bits give
    // nothing; a missing value was turned into "" above.
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

QCoro::Task<CurrencyTotals> BudgetController::build()
{
    auto db = ref().watch(dbProvider);
    CurrencyTotals budgets;
    for (Currency c : allCurrencies) {
        const QString storedKey = key(c);
        const std::optional<QString> stored = co_await db->getValue(storedKey);
        if (auto amount = parse(stored))
            budgets.add(c, *amount);
    }
    co_return budgets;
}

QCoro::Task<> BudgetController::setBudget(
    Currency currency, std::optional<std::int64_t> amountMinor)
{
    // A copy of the node's handle outlives this controller: it tells after the write
    // whether the container (and this object with it) is still there.
    const Ref node = ref();
    auto db = node.read(dbProvider);
    const QString text
        = !amountMinor || *amountMinor < 1 ? QString() : QString::number(*amountMinor);
    const QString storedKey = key(currency);
    co_await db->setValue(storedKey, text);
    if (!node.mounted())
        co_return;
    invalidateSelf();
}

} // namespace dravik
