#include "features/expenses/expenses_destinations.h"

#include "presentation/navigation.h"

namespace dravik::expenses {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Expenses/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::FeedSection, file(QStringLiteral("HomeScreen.qml")));
    navigation.provide(Navigation::QuickAddSheet, file(QStringLiteral("QuickAddSheet.qml")));
}

} // namespace dravik::expenses
