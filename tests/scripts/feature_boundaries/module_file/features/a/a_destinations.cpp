#include "presentation/navigation.h"

// Leads to a sheet of feature b by its module's name.
void provideDestinations(dravik::Navigation& navigation)
{
    navigation.provide(
        dravik::Navigation::AddPlanSheet, dravik::Navigation::moduleFile("B", "BSheet.qml"));
}
