#include "state/Wallet.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "core/log.h"
#include "services/key_value_store.h"
#include "services/platform.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

namespace {

// Wallet sums are taken in 64 bits and held to the stored int's range: a huge hostile count
// must not wrap around to a negative one (which the clamp would then turn into nothing).
int saturate(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Writes value + delta, then corrects a negative result to 0 with a second write.
void addAtLeastZero(const char* key, int64_t delta) {
    int result = saturate(static_cast<int64_t>(readInt(key)) + delta);
    saveInt(key, result);
    if (result < 0) saveInt(key, 0);
}

}  // namespace

int getCoin() {
    return readInt(StoreKey::GameCoin);
}
void INCCoin(int n) {
    addAtLeastZero(StoreKey::GameCoin, n);
}
void DECCoin(int n) {
    addAtLeastZero(StoreKey::GameCoin, -static_cast<int64_t>(n));
}

int getDiamond() {
    return readInt(StoreKey::GameDiamond);
}
void INCDiamond(int n) {
    addAtLeastZero(StoreKey::GameDiamond, n);
}
void DECDiamond(int n) {
    addAtLeastZero(StoreKey::GameDiamond, -static_cast<int64_t>(n));
}

int getEnergy() {
    return readInt(StoreKey::GameEnergy);
}

void INCEnergy(int n) {
    int result = saturate(static_cast<int64_t>(getEnergy()) + n);
    saveInt(StoreKey::GameEnergy, result);
    if (result < 0) {
        saveInt(StoreKey::GameEnergy, 0);
    } else if (result > kEnergyCap) {
        saveInt(StoreKey::GameEnergy, kEnergyCap);
    }
}

void DECEnergy(int n) {
    int result = saturate(static_cast<int64_t>(getEnergy()) - n);
    saveInt(StoreKey::GameEnergy, result);
    // A timer that is already running keeps its start: the interval in progress still counts.
    if (!getTimerStatus(kEnergyTimer)) SaveTimeGlobal(kEnergyTimer);
    if (result < 0) saveInt(StoreKey::GameEnergy, 0);
}

bool getTimerStatus(int n) {
    return readBool(StoreKey::setTimerStatus(n));
}
void setTimerStatus(int n, bool running) {
    saveBool(StoreKey::setTimerStatus(n), running);
}

void SaveTimeGlobal(int n) {
    stove::WallClock& clock = stove::wallClock();
    std::tm local = clock.toLocal(clock.now());
    stove::KeyValueStore& s = stove::store();
    s.setInt(StoreKey::SaveTimeYear(n), local.tm_year);
    s.setInt(StoreKey::SaveTimeMonth(n), local.tm_mon);
    s.setInt(StoreKey::SaveTimeDay(n), local.tm_mday);
    s.setInt(StoreKey::SaveTimeHour(n), local.tm_hour);
    s.setInt(StoreKey::SaveTimeMin(n), local.tm_min);
    s.setInt(StoreKey::SaveTimeSec(n), local.tm_sec);
    s.flush();
    setTimerStatus(n, true);
}

double getTimeGlobal(int n) {
    stove::WallClock& clock = stove::wallClock();
    std::time_t now = clock.now();
    // Only the six stored fields replace today's; the daylight-saving flag stays today's.
    std::tm start = clock.toLocal(now);
    struct Field {
        std::string key;
        int std::tm::*field;
    };
    const Field fields[] = {{StoreKey::SaveTimeYear(n), &std::tm::tm_year},
                            {StoreKey::SaveTimeMonth(n), &std::tm::tm_mon},
                            {StoreKey::SaveTimeDay(n), &std::tm::tm_mday},
                            {StoreKey::SaveTimeHour(n), &std::tm::tm_hour},
                            {StoreKey::SaveTimeMin(n), &std::tm::tm_min},
                            {StoreKey::SaveTimeSec(n), &std::tm::tm_sec}};
    bool broken = false;
    for (const Field& f : fields) {
        // A field that needed repair leaves no start time worth counting from (a month of 0 in
        // place of a broken one could be years off): the timer starts again from now.
        bool repaired = false;
        start.*f.field = readIntInRange(f.key, keyRule(f.key)->range, &repaired);
        broken = broken || repaired;
    }
    if (broken) {
        stove::log("store: the start of refill timer %d was damaged; it starts again from now", n);
        SaveTimeGlobal(n);
        return 0.0;
    }
    return std::difftime(now, clock.fromLocal(start));
}

void refillEnergy() {
    if (getEnergy() > kEnergyCap - 1 || !getTimerStatus(kEnergyTimer)) return;
    double elapsed = getTimeGlobal(kEnergyTimer);
    // Nothing before the first full interval (a clock set back gives a negative time).
    if (!(elapsed >= kEnergyRefillSeconds)) return;
    // Whole intervals of whole seconds: floor(floor(e) / 600) is floor(e / 600).
    double intervals = elapsed / kEnergyRefillSeconds;
    INCEnergy(intervals >= INT_MAX ? INT_MAX : static_cast<int>(intervals));
    SaveTimeGlobal(kEnergyTimer);
    if (getEnergy() >= kEnergyCap) setTimerStatus(kEnergyTimer, false);
}

EnergyCountdown energyCountdown() {
    EnergyCountdown shown;
    if (getEnergy() > kEnergyCap - 1 || !getTimerStatus(kEnergyTimer)) {
        setTimerStatus(kEnergyTimer, false);
        return shown;
    }
    shown.refilling = true;
    double remaining = kEnergyRefillSeconds - getTimeGlobal(kEnergyTimer);
    if (!(remaining >= 0.0)) {
        shown.updated = false;
        return shown;
    }
    // Held to a day so that a clock set back far does not overflow the minutes.
    int r = remaining > 86400.0 ? 86400 : static_cast<int>(remaining);
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", r / 60, r % 60);
    shown.clock = text;
    shown.percent = 100.0f - static_cast<float>(r) * 100.0f / kEnergyRefillSeconds;
    return shown;
}
