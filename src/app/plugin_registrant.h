#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dravik {

// One platform plug-in's registration step.
struct PluginRegistration {
    QString name;
    std::function<void()> registerPlugin;
};

// Runs the registrations in their order, each guarded on its own: when one throws, one
// line naming the plug-in and the error goes to `console` (stderr by default) and the next
// still runs. Returns the names that registered.
QStringList runGuardedRegistrations(const std::vector<PluginRegistration>& registrations,
    const std::function<void(const QString&)>& console = {});

// The application side of the platform plug-ins, in order: the file selector, the
// standard folders, the per-user preferences store.
QStringList registerAppPlugins();

} // namespace dravik
