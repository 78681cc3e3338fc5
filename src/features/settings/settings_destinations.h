#pragma once

namespace dravik {

class Navigation;

namespace settings {

// Where this feature's module leads: the settings page and the shell's update banner.
void provideDestinations(Navigation& navigation);

} // namespace settings
} // namespace dravik
