/*
 * Tells the navigation which QML file of the Auth module shows the sign-in screen.
 */
#include "features/auth/auth_destinations.h"

#include "presentation/navigation.h"

namespace dravik::auth {

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::SignInScreen, Navigation::moduleFile("Auth", "LoginScreen.qml"));
}

} // namespace dravik::auth
