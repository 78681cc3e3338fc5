/*
 * Parses a day key and selects day 1 of its month; an unreadable key changes nothing.
 */
#include "features/expenses/month_jump.h"

#include "core/providers/app_providers.h"
#include "core/utils/dates.h"

namespace dravik {

void MonthJump::show(const QString& day)
{
    const auto date = Dates::parseDay(day);
    if (ProviderContainer* c = container(); c && date)
        c->controller(selectedMonthProvider).set(Dates::monthStart(*date));
}

} // namespace dravik
