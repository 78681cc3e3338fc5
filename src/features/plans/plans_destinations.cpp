#include "features/plans/plans_destinations.h"

#include "presentation/navigation.h"

namespace dravik::plans {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Plans/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::PlansSection, file(QStringLiteral("WishlistScreen.qml")));
    navigation.provide(Navigation::AddPlanSheet, file(QStringLiteral("AddPlanSheet.qml")));
    navigation.provide(Navigation::PurchaseSheet, file(QStringLiteral("PurchaseSheet.qml")));
}

} // namespace dravik::plans
