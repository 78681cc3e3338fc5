#include "features/expenses/month_jump.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"

namespace dravik {

void MonthJump::show(const QString& day)
{
    const auto date = Dates::parseDay(day);
    Session* session = date ? Session::require(this) : nullptr;
    if (!session)
        return;
    session->container().controller(selectedMonthProvider).set(Dates::monthStart(*date));
}

} // namespace dravik
