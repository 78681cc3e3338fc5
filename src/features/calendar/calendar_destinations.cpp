/*
 * Tells the navigation which QML file of the Calendar module it shows for the calendar section.
 */
#include "features/calendar/calendar_destinations.h"

#include "presentation/navigation.h"

namespace dravik::calendar {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(
        Navigation::CalendarSection, Navigation::moduleFile("Calendar", "CalendarScreen.qml"));
}

} // namespace dravik::calendar
