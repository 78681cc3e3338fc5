/*
 * Registers which QML file of the Plans module opens for the section and for each sheet, so other
 * code can navigate by destination without knowing the file names.
 */
#include "features/plans/plans_destinations.h"

#include "presentation/navigation.h"

namespace dravik::plans {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(
        Navigation::PlansSection, Navigation::moduleFile("Plans", "WishlistScreen.qml"));
    navigation.provide(
        Navigation::AddPlanSheet, Navigation::moduleFile("Plans", "AddPlanSheet.qml"));
    navigation.provide(
        Navigation::PurchaseSheet, Navigation::moduleFile("Plans", "PurchaseSheet.qml"));
}

} // namespace dravik::plans
