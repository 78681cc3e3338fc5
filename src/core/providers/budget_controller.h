#pragma once

#include "core/state/state.h"
#include "core/utils/money.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

// The monthly budget per currency, stored under "budget.RUB" and "budget.USD". Only
// currencies with a budget are in the mapping, rub before usd.
class BudgetController final : public AsyncController<CurrencyTotals> {
public:
    QCoro::Task<CurrencyTotals> build() override;
    // Stores the budget of `currency`; nothing or less than 1 clears it (an empty text is
    // stored, the key stays). Completes once stored and the node is computed anew.
    QCoro::Task<> setBudget(Currency currency, std::optional<std::int64_t> amountMinor);

    static QString key(Currency currency);
    // A stored text as a budget: a decimal integer above 0, else nothing.
    static std::optional<std::int64_t> parse(const std::optional<QString>& text);
};

extern const AsyncNotifierProvider<BudgetController> budgetProvider;

} // namespace dravik
