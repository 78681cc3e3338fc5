#pragma once

namespace dravik {

class Navigation;

namespace auth {

// Where this feature's module leads: the sign-in screen.
void provideDestinations(Navigation& navigation);

} // namespace auth
} // namespace dravik
