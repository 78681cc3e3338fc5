/*
 * Gathers the destinations of eight features in one Navigation: the same object goes to a
 * provideDestinations function in each feature's namespace, one after another, in the order
 * written here. A feature left out of this list adds nothing through this function.
 */
#include "app/feature_destinations.h"

#include "features/auth/auth_destinations.h"
#include "features/calendar/calendar_destinations.h"
#include "features/expenses/expenses_destinations.h"
#include "features/import/import_destinations.h"
#include "features/plans/plans_destinations.h"
#include "features/search/search_destinations.h"
#include "features/settings/settings_destinations.h"
#include "features/stats/stats_destinations.h"

namespace dravik {

void provideFeatureDestinations(Navigation& navigation)
{
    auth::provideDestinations(navigation);
    calendar::provideDestinations(navigation);
    expenses::provideDestinations(navigation);
    import_feature::provideDestinations(navigation);
    plans::provideDestinations(navigation);
    search::provideDestinations(navigation);
    settings::provideDestinations(navigation);
    stats::provideDestinations(navigation);
}

} // namespace dravik
