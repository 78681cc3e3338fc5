#pragma once

#include <QString>

namespace dravik {

// Our layer over the platform's standard folders; everything else asks here, never
// QStandardPaths. The session of a run takes the documents folder from here once (tests give
// their own folder to the session instead).
class StandardFolders {
public:
    // The user's documents folder, or an empty string when the platform has none.
    static QString documents();
    // The application's own data folder (QStandardPaths::AppDataLocation), or an empty
    // string when the platform has none.
    static QString appData();
};

} // namespace dravik
