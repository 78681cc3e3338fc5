#pragma once

namespace dravik {

class Navigation;

namespace expenses {

// Where this feature's module leads: the feed and the quick-add sheet.
void provideDestinations(Navigation& navigation);

} // namespace expenses
} // namespace dravik
