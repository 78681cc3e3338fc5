#pragma once

#include <QString>

namespace dravik {

// The installed application's own description, as the host set it on the application object
// from the build.
class AppInfo {
public:
    // The short version name ("0.2.0"), without build metadata ("0.2.0+45" gives "0.2.0").
    // Throws std::runtime_error when the application has no readable version.
    static QString versionName();
    // `text` as a short version name, or an empty string when it is not one.
    static QString shortVersion(const QString& text);
};

} // namespace dravik
