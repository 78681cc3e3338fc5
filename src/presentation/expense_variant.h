#pragma once

#include "core/db/records.h"
#include "core/widgets/tag_value.h"

#include <QVariantList>
#include <QVariantMap>

namespace dravik {

// An expense as QML sees it: its fields by their camel-case names (an absent tag or end day
// is null) plus `amountText` (Money.format in its currency) and `usd`.
QVariantMap expenseToVariant(const Expense& expense);
// The record back from such a map; missing fields take the record's defaults.
Expense expenseFromVariant(const QVariantMap& map);

} // namespace dravik
