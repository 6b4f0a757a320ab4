/*
 * Wraps the key-value store so that callers share one default per type and each save flushes
 * before it returns. readIntInRange is the one read that may also save.
 */
#include "state/SavedState.h"

#include "core/log.h"
#include "services/key_value_store.h"

bool readBool(const std::string& key) {
    return stove::store().getBool(key, false);
}
int readInt(const std::string& key) {
    return stove::store().getInt(key, 0);
}
float readFloat(const std::string& key) {
    return stove::store().getFloat(key, 0.0f);
}
std::string readString(const std::string& key) {
    return stove::store().getString(key, "");
}
// Needs lo <= hi. With 0 to 10, a stored 12 returns 10 and is saved as 10, so the next read finds
// it in range; a missing key counts as 0 and is raised to lo when lo is positive.
int readIntInRange(const std::string& key, int lo, int hi) {
    const int stored = readInt(key);
    const int held = stored < lo ? lo : stored > hi ? hi : stored;
    if (held != stored) {
        stove::log("store: \"%s\" held %d, outside %d to %d; repaired to %d", key.c_str(), stored,
                   lo, hi, held);
        saveInt(key, held);
    }
    return held;
}

void saveBool(const std::string& key, bool value) {
    stove::store().setBool(key, value);
    stove::store().flush();
}
void saveInt(const std::string& key, int value) {
    stove::store().setInt(key, value);
    stove::store().flush();
}
void saveFloat(const std::string& key, float value) {
    stove::store().setFloat(key, value);
    stove::store().flush();
}
void saveString(const std::string& key, const std::string& value) {
    stove::store().setString(key, value);
    stove::store().flush();
}
