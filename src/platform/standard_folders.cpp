/*
 * Looks the documents folder up afresh on each call, without creating it.
 */
#include "platform/standard_folders.h"

#include <QStandardPaths>

namespace dravik {

QString StandardFolders::documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace dravik
