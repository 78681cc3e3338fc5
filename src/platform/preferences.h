#pragma once

#include <QHash>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

// The platform's per-user preferences store: text values by key (the interface language
// lives here under "app.locale"). Operations are asynchronous so a store may do its I/O
// off the event loop; failures are raised to the caller.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual QCoro::Task<std::optional<QString>> getString(QString key) = 0;
    // Completes once the value is stored.
    virtual QCoro::Task<> setString(QString key, QString value) = 0;
    // Removing an absent key does nothing.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The platform store over QSettings (the organisation and application names of the process).
class SettingsPreferences final : public Preferences {
public:
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};

// An in-memory store for tests; each operation can be made to fail.
class FakePreferences final : public Preferences {
public:
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
};

} // namespace dravik
