#pragma once

// The row a quick-add writes while a benchmark's long job runs: how long that write waits is
// what several benchmarks measure.

#include "core/db/records.h"

#include <QString>

#include <cstdint>

namespace dravik::bench {

// A coffee in roubles on 15 March 2024, `amountMinor` kopecks, not yet stamped.
inline ExpensesCompanion quickAddRow(const QString& id, std::int64_t amountMinor)
{
    ExpensesCompanion c;
    c.id = id;
    c.title = QStringLiteral("Coffee");
    c.amountMinor = amountMinor;
    c.currency = QStringLiteral("RUB");
    c.spentOn = QStringLiteral("2024-03-15");
    c.updatedAtMs = std::int64_t(0);
    return c;
}

} // namespace dravik::bench
