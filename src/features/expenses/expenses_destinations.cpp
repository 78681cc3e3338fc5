/*
 * Registers the QML files of the expenses module with the navigation: HomeScreen.qml for the feed
 * section, QuickAddSheet.qml for the quick-add sheet.
 */
#include "features/expenses/expenses_destinations.h"

#include "presentation/navigation.h"

namespace dravik::expenses {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(
        Navigation::FeedSection, Navigation::moduleFile("Expenses", "HomeScreen.qml"));
    navigation.provide(
        Navigation::QuickAddSheet, Navigation::moduleFile("Expenses", "QuickAddSheet.qml"));
}

} // namespace dravik::expenses
