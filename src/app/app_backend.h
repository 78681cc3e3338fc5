#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace dravik {

// Where the entry gate leads, or that it does not know yet.
enum class EntryState { loading, login, home, error };

// What the root and the gate need of the state graph. The application's implementation
// reads the nodes of the root container; tests give their own.
class AppBackend {
public:
    virtual ~AppBackend() = default;

    // Start-up jobs.
    virtual void startSeeding() = 0; // seedIfEmpty, started and not awaited
    virtual void startUpdateService() = 0; // creating the update service starts its checks
    virtual QCoro::Task<> runMaterializer() = 0; // writes down due regular payments
    // The one way the window asks for a sync: the first one after start and the one on
    // every return to the foreground.
    virtual QCoro::Task<> syncNow() = 0;

    // Calls `onChange` on every new state of the regular-payment templates.
    virtual void listenRecurring(std::function<void()> onChange) = 0;

    // The entry decision: `onChange` gets the current state now and every new one.
    virtual void watchEntry(std::function<void(EntryState)> onChange) = 0;
    virtual QCoro::Task<> enterHome(bool skipped) = 0;

    // The stored language choice ("en", "ru", another code, or nothing = follow the
    // system); nothing while it is still loading or when it cannot be read.
    virtual void watchLocale(std::function<void(std::optional<QString>)> onChange) = 0;
    virtual QCoro::Task<> setLocale(std::optional<QString> code) = 0;
};

// The backend the window uses; installed by the entry point before the QML loads.
AppBackend& appBackend();
void setAppBackend(std::unique_ptr<AppBackend> backend);
// Drops the installed backend (before the state container it reads goes away).
void resetAppBackend();

} // namespace dravik
