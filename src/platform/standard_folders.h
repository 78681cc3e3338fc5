#pragma once

#include <QString>

namespace dravik {

// Our layer over the platform's standard folders. Tests and the screenshot renderer point
// the documents folder elsewhere; everything else asks here, never QStandardPaths.
class StandardFolders {
public:
    // The user's documents folder, or an empty string when the platform has none.
    // Thread-safe.
    static QString documents();

    // Replaces the documents folder for the whole process; an empty path restores the
    // platform's folder.
    static void setDocumentsOverride(const QString& path);
};

} // namespace dravik
