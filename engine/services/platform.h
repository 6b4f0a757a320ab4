// Replaceable platform services: message box, opening a web address and the wall clock. Hosts
// install real ones; the test harness installs recording ones and a virtual clock.
#pragma once

#include <ctime>
#include <memory>
#include <string>

namespace stove {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void messageBox(const std::string& title, const std::string& message);
    virtual void openUrl(const std::string& url);
};

// Real (calendar) time. Local-time conversion is part of the clock so that tests can move the
// clock and its time zone rules (a daylight-saving change) without touching the process.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::time_t now() const;
    // Local calendar time of a point in time (localtime_r).
    virtual std::tm toLocal(std::time_t t) const;
    // Point in time of a local calendar record (mktime; tm_isdst is honoured as given).
    virtual std::time_t fromLocal(std::tm local) const;
};

Platform& platform();
void setPlatform(std::unique_ptr<Platform> p);  // nullptr restores the default (log only)

WallClock& wallClock();
void setWallClock(std::unique_ptr<WallClock> c);  // nullptr restores the system clock

}  // namespace stove
