/*
 * Gives the navigation the QML files for two of its destinations, both taken from the Settings
 * module.
 */
#include "features/settings/settings_destinations.h"

#include "presentation/navigation.h"

namespace dravik::settings {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(
        Navigation::SettingsPage, Navigation::moduleFile("Settings", "SettingsScreen.qml"));
    navigation.provide(
        Navigation::UpdateBanner, Navigation::moduleFile("Settings", "UpdateBanner.qml"));
}

} // namespace dravik::settings
