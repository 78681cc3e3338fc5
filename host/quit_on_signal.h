#pragma once

// SIGTERM, SIGINT and SIGHUP quit the event loop like closing the window does, so the
// session logging out or a service manager stopping the app still closes the store
// cleanly. Call once, after the application object exists.
void quitOnTerminationSignals();
