/*
 * Asks QStandardPaths for the writable documents and application-data locations on each call,
 * keeping nothing and creating no folder.
 */
#include "platform/standard_folders.h"

#include <QStandardPaths>

namespace dravik {

QString StandardFolders::documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString StandardFolders::appData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace dravik
