/*
 * Registers the Stats module's StatsScreen.qml with the navigation as the screen of the statistics
 * section.
 */
#include "features/stats/stats_destinations.h"

#include "presentation/navigation.h"

namespace dravik::stats {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(
        Navigation::StatsSection, Navigation::moduleFile("Stats", "StatsScreen.qml"));
}

} // namespace dravik::stats
