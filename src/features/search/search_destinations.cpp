/*
 * Registers the QML file that the given Navigation opens for its search page entry.
 */
#include "features/search/search_destinations.h"

#include "presentation/navigation.h"

namespace dravik::search {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::SearchPage, Navigation::moduleFile("Search", "SearchPage.qml"));
}

} // namespace dravik::search
