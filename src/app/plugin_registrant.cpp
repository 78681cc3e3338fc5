/*
 * Runs named start-up steps one after another and turns a thrown error into a console line, so one
 * failure does not stop the later steps. The application's own list goes through the same guarded
 * loop.
 */
#include "app/plugin_registrant.h"

#include "platform/standard_folders.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace dravik {

namespace {

void printLine(const QString& line)
{
    // The temporary QByteArray lives until the end of this statement, which keeps the pointer
    // valid for fprintf.
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString describe(std::exception_ptr e)
{
    try {
        // Rethrowing is the way to reach the text behind an exception_ptr; `e` must not be null.
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

QStringList runGuardedRegistrations(const std::vector<PluginRegistration>& registrations,
    const std::function<void(const QString&)>& console)
{
    QStringList registered;
    for (const auto& r : registrations) {
        try {
            // An empty function throws std::bad_function_call here, so it is reported like any
            // other failure and its name is left out of the result.
            r.registerPlugin();
            registered << r.name;
        } catch (...) {
            (console ? console : printLine)(QStringLiteral("Tried to register plugin `%1` but "
                                                           "it failed with: %2. The app may "
                                                           "not work as expected.")
                                                .arg(r.name, describe(std::current_exception())));
        }
    }
    return registered;
}

QStringList registerAppPlugins()
{
    return runGuardedRegistrations({
        {QStringLiteral("file_selector"),
            [] {
                // The cast also gives null when no application object exists, so this step needs
                // the QGuiApplication to be created first.
                if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                    throw std::runtime_error("file dialogs need a GUI application");
            }},
        // Resolves the documents folder once, so the store finds it ready.
        {QStringLiteral("standard_folders"), [] { StandardFolders::documents(); }},
        {QStringLiteral("preferences"),
            [] {
                // A name set earlier is kept; a default-constructed QSettings takes its
                // organization from here.
                if (QCoreApplication::organizationName().isEmpty())
                    QCoreApplication::setOrganizationName(QStringLiteral("Dravik"));
                if (QCoreApplication::applicationName().isEmpty())
                    QCoreApplication::setApplicationName(QStringLiteral("Dravik Finance"));
            }},
    });
}

} // namespace dravik
