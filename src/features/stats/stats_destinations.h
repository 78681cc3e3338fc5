#pragma once

namespace dravik {

class Navigation;

namespace stats {

// Where this feature's module leads: the statistics section.
void provideDestinations(Navigation& navigation);

} // namespace stats
} // namespace dravik
