#pragma once

#include <QByteArray>

#include <cstdlib>
#include <ctime>

namespace dravik::test {

// Sets the process time zone for the lifetime of the guard, then restores the previous one.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        set(zone);
    }
    ~TimeZoneGuard()
    {
        if (hadOld_)
            set(old_.constData());
        else {
            unsetenv("TZ");
            tzset();
        }
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

    static void set(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool hadOld_ = false;
    QByteArray old_;
};

} // namespace dravik::test
