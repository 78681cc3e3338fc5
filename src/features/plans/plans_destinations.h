#pragma once

namespace dravik {

class Navigation;

namespace plans {

// Where this feature's module leads: the plans section and its two sheets.
void provideDestinations(Navigation& navigation);

} // namespace plans
} // namespace dravik
