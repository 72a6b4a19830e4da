#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets the machine's time zone (TZ) for its lifetime; the zone before, or
// none, comes back after.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = getenv("TZ");
        m_hadZone = old != nullptr;
        m_oldZone = m_hadZone ? old : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::string m_oldZone;
    bool m_hadZone = false;
};
