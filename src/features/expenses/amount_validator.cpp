/*
 * Filters the amount text in place, then accepts whatever is left, even nothing.
 */
#include "features/expenses/amount_validator.h"

#include "features/expenses/quick_add_form.h"

namespace dravik {

QValidator::State AmountValidator::validate(QString& input, int& pos) const
{
    quick_add::filterAmountInput(input, pos);
    return Acceptable;
}

} // namespace dravik
