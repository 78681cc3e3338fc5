/*
 * Keeps text values by key, in the process's QSettings or in a plain hash for tests. The QSettings
 * methods open an object of their own per call, do their I/O before the coroutine ends and turn a
 * bad status into an exception; the fake throws when its flags say so.
 */
#include "platform/preferences.h"

#include <QSettings>

#include <stdexcept>

namespace dravik {

namespace {

void checkStatus(const QSettings& s)
{
    if (s.status() != QSettings::NoError)
        throw std::runtime_error("The preferences store cannot be used");
}

} // namespace

QCoro::Task<std::optional<QString>> SettingsPreferences::getString(QString key)
{
    QSettings s;
    checkStatus(s);
    const QVariant v = s.value(key);
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toString();
}

QCoro::Task<> SettingsPreferences::setString(QString key, QString value)
{
    QSettings s;
    s.setValue(key, value);
    // setValue() only changes QSettings' own cache. Without sync() the status would be read before
    // the write was tried, and a failed one would pass for done.
    s.sync();
    checkStatus(s);
    co_return;
}

QCoro::Task<> SettingsPreferences::remove(QString key)
{
    QSettings s;
    s.remove(key);
    s.sync();
    checkStatus(s);
    co_return;
}

QCoro::Task<std::optional<QString>> FakePreferences::getString(QString key)
{
    if (failReads)
        throw std::runtime_error("preferences unreadable");
    auto it = values.constFind(key);
    if (it == values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> FakePreferences::setString(QString key, QString value)
{
    if (failWrites)
        throw std::runtime_error("preferences not writable");
    values.insert(key, value);
    co_return;
}

QCoro::Task<> FakePreferences::remove(QString key)
{
    if (failWrites)
        throw std::runtime_error("preferences not writable");
    values.remove(key);
    co_return;
}

} // namespace dravik
