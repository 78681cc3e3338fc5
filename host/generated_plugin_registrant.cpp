#include "generated_plugin_registrant.h"

#include <QCoreApplication>

namespace {

void registerUpdateFramework(const QString&)
{
}
void registerFileSelector(const QString&)
{
}
void registerAppInfo(const QString&)
{
    QCoreApplication::setApplicationName(QStringLiteral("Dravik Finance"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DRAVIK_VERSION));
}
void registerPreferences(const QString&)
{
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("Dravik"));
}

} // namespace

void registerGeneratedPlugins(dravik::PluginRegistry& registry)
{
    dravik::runGuardedRegistrations({
        {QStringLiteral("update_framework"),
            [&] { registerUpdateFramework(registry.registrarFor("update_framework")); }},
        {QStringLiteral("file_selector"),
            [&] { registerFileSelector(registry.registrarFor("file_selector")); }},
        {QStringLiteral("app_info"), [&] { registerAppInfo(registry.registrarFor("app_info")); }},
        {QStringLiteral("preferences"),
            [&] { registerPreferences(registry.registrarFor("preferences")); }},
        // Only the registrar: the library is linked, nothing to set up.
        {QStringLiteral("sqlite3_library"), [&] { registry.registrarFor("sqlite3_library"); }},
    });
}
