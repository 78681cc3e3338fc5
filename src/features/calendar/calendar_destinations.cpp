#include "features/calendar/calendar_destinations.h"

#include "presentation/navigation.h"

namespace dravik::calendar {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Calendar/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::CalendarSection, file(QStringLiteral("CalendarScreen.qml")));
}

} // namespace dravik::calendar
