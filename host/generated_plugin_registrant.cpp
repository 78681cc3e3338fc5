#include "generated_plugin_registrant.h"

#include "app/plugin_registrant.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSettings>

#include <sqlite3.h>

#include <stdexcept>

void setApplicationInfo()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Dravik"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravik Finance"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DRAVIK_VERSION));
}

QStringList registerGeneratedPlugins()
{
    return dravik::runGuardedRegistrations({
        // The update framework's layer (our appcast reader here) is bound by the session.
        {QStringLiteral("update_framework"), [] {}},
        {QStringLiteral("file_selector"),
            [] {
                // Open and save panels are windows of their own: they need the GUI loop.
                if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                    throw std::runtime_error("file panels need a GUI application");
            }},
        // The name and version were set before the application object; Settings and the
        // update check read them from there.
        {QStringLiteral("app_info"),
            [] {
                if (QCoreApplication::applicationVersion().isEmpty())
                    throw std::runtime_error("the application version is not set");
            }},
        {QStringLiteral("preferences"),
            [] {
                if (QCoreApplication::organizationName().isEmpty())
                    throw std::runtime_error("preferences need the organisation name");
                QSettings::setDefaultFormat(QSettings::NativeFormat);
            }},
        // Only the registrar: the library is linked in; check it is the one we built for.
        {QStringLiteral("sqlite3_library"),
            [] {
                if (sqlite3_libversion_number() < SQLITE_VERSION_NUMBER / 1000 * 1000)
                    throw std::runtime_error("the SQLite library is older than the build's");
            }},
    });
}
