#include "features/settings/settings_destinations.h"

#include "presentation/navigation.h"

namespace dravik::settings {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Settings/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::SettingsPage, file(QStringLiteral("SettingsScreen.qml")));
    navigation.provide(Navigation::UpdateBanner, file(QStringLiteral("UpdateBanner.qml")));
}

} // namespace dravik::settings
