#pragma once

#include "app/app_backend.h"

#include <memory>

class QQmlEngine;
class QQmlApplicationEngine;

namespace dravik {

// Makes an engine ready for the Dravik module: import path and the icon images.
void setupEngine(QQmlEngine& engine);

// The application inside the host: runs the plug-in registrant, installs the theme and the
// state graph, and loads the window. Keep it alive longer than the engine.
class AppSession {
public:
    // With no backend the application's own (the state graph's root container) is used.
    explicit AppSession(std::unique_ptr<AppBackend> backend = nullptr);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // Loads the window into `engine`; false when it failed to load.
    bool load(QQmlApplicationEngine& engine);
};

} // namespace dravik
