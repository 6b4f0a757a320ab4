/*
 * Builds the numbered store keys from a fixed prefix and one or two decimal numbers. The prefixes
 * are part of the saved data: after changing one, values saved under the old key are no longer
 * found and reads fall back to their defaults. Numbers are not range-checked here.
 */
#include "state/StoreKeys.h"

namespace StoreKey {

namespace {
std::string withNumber(const char* prefix, int n) {
    // to_string makes this string joining; adding n to the char pointer directly would move the
    // pointer instead.
    return prefix + std::to_string(n);
}
std::string withTwo(const char* prefix, int a, int b) {
    // The underscore keeps pairs apart: 1 and 12 give "1_12", 11 and 2 give "11_2"; without it
    // both would end in "112".
    return prefix + std::to_string(a) + "_" + std::to_string(b);
}
}  // namespace

std::string setTimerStatus(int n) {
    return withNumber("setTimerStatus_", n);
}
std::string SaveTimeYear(int n) {
    return withNumber("SaveTime_Year_", n);
}
std::string SaveTimeMonth(int n) {
    return withNumber("SaveTime_Month_", n);
}
std::string SaveTimeDay(int n) {
    return withNumber("SaveTime_Day_", n);
}
std::string SaveTimeHour(int n) {
    return withNumber("SaveTime_Hour_", n);
}
std::string SaveTimeMin(int n) {
    return withNumber("SaveTime_Min_", n);
}
std::string SaveTimeSec(int n) {
    return withNumber("SaveTime_Sec_", n);
}

std::string BoosterCounter(int booster) {
    return withNumber("BoosterCounter_", booster);
}
std::string BoosterEnable(int booster) {
    return withNumber("BoosterEnable_", booster);
}

std::string SetConfigTruck(int truck) {
    // This prefix has no trailing underscore, so truck 2 gives "SetConfigTruck2".
    return withNumber("SetConfigTruck", truck);
}
std::string setTruckLevel(int truck) {
    return withNumber("setTruckLevel_", truck);
}
std::string setReachLevel(int truck) {
    return withNumber("setReachLevel_", truck);
}
std::string setItemLevel(int truck, int item) {
    return withTwo("setItemLevel_", truck, item);
}
std::string setItemUnlockLevel(int truck, int item) {
    return withTwo("setItemUnlockLevel_", truck, item);
}
std::string setItemUpgradeCoin(int truck, int item) {
    return withTwo("setItemUpgradeCoin_", truck, item);
}
std::string setItemInitCoin(int truck, int item) {
    return withTwo("setItemInitCoin_", truck, item);
}
std::string setItemInitPatience(int truck, int item) {
    return withTwo("setItemInitPatience_", truck, item);
}

std::string ItemUnlockEffect(int station) {
    // No underscore here either: station 3 gives "ItemUnlockEffect3".
    return withNumber("ItemUnlockEffect", station);
}
std::string IsHintDone(int truck, int dish) {
    return withTwo("IsHintDone_", truck, dish);
}

}  // namespace StoreKey
