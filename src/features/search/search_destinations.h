#pragma once

namespace dravik {

class Navigation;

namespace search {

// Where this feature's module leads: the search page.
void provideDestinations(Navigation& navigation);

} // namespace search
} // namespace dravik
