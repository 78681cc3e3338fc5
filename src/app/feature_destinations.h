#pragma once

namespace dravik {

class Navigation;

// Every feature's destinations in `navigation`: the sections, pages and sheets of the build.
void provideFeatureDestinations(Navigation& navigation);

} // namespace dravik
