#include "features/auth/auth_destinations.h"

#include "presentation/navigation.h"

namespace dravik::auth {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Auth/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::SignInScreen, file(QStringLiteral("LoginScreen.qml")));
}

} // namespace dravik::auth
