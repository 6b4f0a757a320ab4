/*
 * Holds the default services, which log instead of acting and read the system clock, in two slots
 * that the setters refill. A null argument puts a default back, so a slot is not empty and the
 * getters can dereference it.
 */
#include "services/platform.h"

#include "core/log.h"

namespace stove {

void Platform::messageBox(const std::string& title, const std::string& message) {
    log("message box: %s: %s", title.c_str(), message.c_str());
}

void Platform::openUrl(const std::string& url) { log("open url: %s", url.c_str()); }

std::time_t WallClock::now() const { return std::time(nullptr); }

std::tm WallClock::toLocal(std::time_t t) const {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// The record is taken by value because mktime rewrites the one it gets.
std::time_t WallClock::fromLocal(std::tm local) const { return std::mktime(&local); }

namespace {
std::unique_ptr<Platform>& platformSlot() {
    static std::unique_ptr<Platform> p = std::make_unique<Platform>();
    return p;
}
std::unique_ptr<WallClock>& clockSlot() {
    static std::unique_ptr<WallClock> c = std::make_unique<WallClock>();
    return c;
}
}  // namespace

Platform& platform() { return *platformSlot(); }
void setPlatform(std::unique_ptr<Platform> p) {
    // Destroys the previous object, so references obtained earlier from platform() must not be
    // used afterwards.
    platformSlot() = p ? std::move(p) : std::make_unique<Platform>();
}

WallClock& wallClock() { return *clockSlot(); }
void setWallClock(std::unique_ptr<WallClock> c) {
    clockSlot() = c ? std::move(c) : std::make_unique<WallClock>();
}

}  // namespace stove
