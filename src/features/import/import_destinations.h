#pragma once

namespace dravik {

class Navigation;

namespace import_feature {

// Where this feature's module leads: the import sheet.
void provideDestinations(Navigation& navigation);

} // namespace import_feature
} // namespace dravik
