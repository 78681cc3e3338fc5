#pragma once

#include "app/plugin_registrant.h"

// Registers the host's halves of the platform plug-ins with `registry`, in order.
void registerGeneratedPlugins(dravik::PluginRegistry& registry);
