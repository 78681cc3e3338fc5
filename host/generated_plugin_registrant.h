#pragma once

#include <QStringList>

// The application's name, organisation and version: set before the application object, so
// that settings, paths and the window all see them from the start.
void setApplicationInfo();

// Registers the host's halves of the platform plug-ins once the window has loaded, in
// order, each guarded on its own (a failure prints one line and the next still runs).
// Returns the names that registered.
QStringList registerGeneratedPlugins();
