#pragma once

namespace dravik {

class Navigation;

namespace calendar {

// Where this feature's module leads: the calendar section.
void provideDestinations(Navigation& navigation);

} // namespace calendar
} // namespace dravik
