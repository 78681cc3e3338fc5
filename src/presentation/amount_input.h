#pragma once

#include <QString>

#include <cstdint>

namespace dravik {

// The amount fields of the sheets (an expense, a plan, a purchase): the text they start
// with and what they let through.
namespace amount_input {

// An amount as the amount field starts with: 1250 -> "12.50", 1200 -> "12".
QString amountText(std::int64_t amountMinor);

// What the amount field lets through, typed or pasted: decimal digits, whitespace, "." and
// ","; every other character is dropped and `cursor` moves back past the ones dropped
// before it.
void filterAmountInput(QString& text, int& cursor);

} // namespace amount_input
} // namespace dravik
