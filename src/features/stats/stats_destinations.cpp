#include "features/stats/stats_destinations.h"

#include "presentation/navigation.h"

namespace dravik::stats {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Stats/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::StatsSection, file(QStringLiteral("StatsScreen.qml")));
}

} // namespace dravik::stats
