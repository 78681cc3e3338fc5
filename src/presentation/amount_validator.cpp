/*
 * Rewrites the field's text in place through filterAmountInput and accepts whatever remains, even
 * nothing.
 */
#include "presentation/amount_validator.h"

#include "presentation/amount_input.h"

namespace dravik {

QValidator::State AmountValidator::validate(QString& input, int& pos) const
{
    amount_input::filterAmountInput(input, pos);
    return Acceptable;
}

} // namespace dravik
