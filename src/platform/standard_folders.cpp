#include "platform/standard_folders.h"

#include <QStandardPaths>

#include <mutex>

namespace dravik {

namespace {

std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

QString& documentsOverride()
{
    static QString path;
    return path;
}

} // namespace

QString StandardFolders::documents()
{
    {
        std::lock_guard lock(overrideMutex());
        if (!documentsOverride().isEmpty())
            return documentsOverride();
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void StandardFolders::setDocumentsOverride(const QString& path)
{
    std::lock_guard lock(overrideMutex());
    documentsOverride() = path;
}

} // namespace dravik
