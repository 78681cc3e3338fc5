/*
 * Registers the QML file of the import sheet with the navigation under its ImportSheet
 * destination.
 */
#include "features/import/import_destinations.h"

#include "presentation/navigation.h"

namespace dravik::import_feature {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(
        Navigation::ImportSheet, Navigation::moduleFile("Import", "ImportSheet.qml"));
}

} // namespace dravik::import_feature
