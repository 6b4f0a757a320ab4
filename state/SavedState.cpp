/*
 * Reads and writes saved values, holding each read to a table of rules. A reader finds the key's
 * rule, peeks at the raw value and returns the type's default if there is none. A value that
 * breaks the rule is logged, replaced through the matching save function and returned in its
 * repaired form, so the next read accepts it. A key with no rule of the reader's type goes
 * straight to the store's own getter. The save functions do not consult the table, so an
 * out-of-range value is stored as given and corrected when a reader next meets it.
 */
#include "state/SavedState.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "services/key_value_store.h"
#include "state/StoreKeys.h"

namespace {

using Type = KeyRule::Type;

// The table entry pairs this list with a count of 4, which must change along with the list. The
// list decides on its own: 5 lies within 0 to 709 but is still refused.
constexpr int kFailReasons[] = {0, 707, 708, 709};

// Every key of the saved-state schema with its range and the value put in place of one that is
// not of the key's type. Flags that are only ever written true (one-time hints, "seeding done")
// repair to true: the key is there, so it was set, and a false would seed or show things again.
const KeyRule kRules[] = {
    // Launch and advertising.
    {"isFirstTimeSet", false, Type::Bool, {0, 1, 1}},
    {"AdScaleRatio", false, Type::Float, {85, 100, 100}},  // hundredths: 0.85 to 1.0
    {"isAdLoaded", false, Type::Bool, {0, 1, 0}},
    {"VideoAds", false, Type::Text, {0, 0, 0}},
    // Wallet and the energy refill timer (a broken start time restarts the timer: Wallet.cpp).
    {"GameCoin", false, Type::Int, {0, INT_MAX, 0}},
    {"GameDiamond", false, Type::Int, {0, INT_MAX, 0}},
    {"GameEnergy", false, Type::Int, {0, 10, 10}},
    {"setTimerStatus_", true, Type::Bool, {0, 1, 0}},
    {"SaveTime_Year_", true, Type::Int, {0, 8099, 0}},
    {"SaveTime_Month_", true, Type::Int, {0, 11, 0}},
    {"SaveTime_Day_", true, Type::Int, {1, 31, 1}},
    {"SaveTime_Hour_", true, Type::Int, {0, 23, 0}},
    {"SaveTime_Min_", true, Type::Int, {0, 59, 0}},
    {"SaveTime_Sec_", true, Type::Int, {0, 60, 0}},
    // Boosters and the last level's result.
    {"BoosterCounter_", true, Type::Int, {0, INT_MAX, 0}},
    {"BoosterEnable_", true, Type::Bool, {0, 1, 0}},
    {"FailReason", false, Type::Int, {0, 709, 0}, kFailReasons, 4},
    {"setTotalCoinEarn", false, Type::Int, {0, INT_MAX, 0}},
    {"setTotalComboCoin", false, Type::Int, {0, INT_MAX, 0}},
    {"setMaxCombo", false, Type::Int, {0, INT_MAX, 0}},
    {"setFinalAchivedTarget", false, Type::Int, {0, INT_MAX, 0}},
    // Trucks, items and progress. The unlock level and the price fall back to the truck's
    // catalogue where the truck is known (ItemLevels.cpp); these are the ranges alone.
    {"SetConfigTruck", true, Type::Bool, {0, 1, 1}},
    {"setTruckLevel_", true, Type::Int, {1, 50, 50}},
    {"setReachLevel_", true, Type::Int, {1, 51, 1}},
    {"setItemLevel_", true, Type::Int, {1, 4, -1, true, true}},
    {"setItemUnlockLevel_", true, Type::Int, {1, 50, 1}},
    {"setItemUpgradeCoin_", true, Type::Int, {1, INT_MAX, 1}},
    {"setItemInitCoin_", true, Type::Int, {1, 1000000, 5}},
    {"setItemInitPatience_", true, Type::Int, {1, 3600, 5}},
    // Tutorial and one-time flags.
    {"ItemUnlockEffect", true, Type::Bool, {0, 1, 1}},
    {"IsHintDone_", true, Type::Bool, {0, 1, 1}},
    {"isLevelScreenOpen", false, Type::Bool, {0, 1, 0}},
    {"IsHandShow_MainScreen", false, Type::Bool, {0, 1, 1}},
    {"IsHandShow_Truckselection", false, Type::Bool, {0, 1, 1}},
    {"IsHandShow_StartScreen", false, Type::Bool, {0, 1, 1}},
    {"IsHandShow_Upgrade", false, Type::Int, {0, 8, 8}},
    {"IsHandShow_FreePlay", false, Type::Bool, {0, 1, 1}},
    {"IsHandShow_UpgradePopup1", false, Type::Bool, {0, 1, 1}},
    {"IsHandShow_UpgradePopup2", false, Type::Bool, {0, 1, 1}},
    {"IsHandShow_UpgradePopup3", false, Type::Bool, {0, 1, 1}},
    // Reward flags: a damaged one pays nothing.
    {"CoinShop", false, Type::Bool, {0, 1, 0}},
    {"DiamondSHOP", false, Type::Bool, {0, 1, 0}},
    {"EnergyShopVideo", false, Type::Bool, {0, 1, 0}},
    {"BoosterVideo", false, Type::Bool, {0, 1, 0}},
    {"SecondChanceVideo", false, Type::Bool, {0, 1, 0}},
    {"FreePlay", false, Type::Bool, {0, 1, 0}},
    {"DoubleCoin", false, Type::Bool, {0, 1, 0}},
};

// "12" or "2_670": the numbers a key family puts after its fixed start.
bool familyTail(const char* t) {
    // Each pass consumes one number and the underscore after it, if there is one. "2_670" gives
    // two parts and is accepted; "1_2_3" gives three and is refused, as is an empty tail with
    // none.
    int parts = 0;
    while (*t) {
        const char* start = t;
        // A sign is allowed but needs a digit after it, so "-" alone fails on the next line.
        if (*t == '-') ++t;
        if (*t < '0' || *t > '9') return false;
        while (*t >= '0' && *t <= '9') ++t;
        (void)start;
        ++parts;
        if (*t == '_') {
            ++t;
            // Without this check the loop would simply end on "12_" and count it as one valid
            // number.
            if (!*t) return false;
        } else if (*t) {
            return false;
        }
    }
    return parts >= 1 && parts <= 2;
}

// How a stored value is shown in a log line: text quoted and cut, so a huge value stays readable.
std::string shown(const stove::StoredValue& v) {
    using Kind = stove::StoredValue::Kind;
    char buf[64];
    switch (v.kind) {
        case Kind::Null:
            return "NULL";
        case Kind::Blob:
            return "a blob of " + std::to_string(v.text.size()) + " bytes";
        case Kind::Integer:
            return std::to_string(v.integer);
        case Kind::Real:
            std::snprintf(buf, sizeof buf, "%g", v.real);
            return buf;
        case Kind::Text: {
            constexpr size_t kShown = 24;
            std::string out = "\"";
            // The cut counts stored bytes, not printed ones: an escaped byte takes four
            // characters, so the quoted part can reach 96.
            for (size_t i = 0; i < v.text.size() && i < kShown; ++i) {
                unsigned char c = static_cast<unsigned char>(v.text[i]);
                // Control characters, quotes, backslashes and bytes from 127 up are written in
                // hex, so a value cannot break the log line or its quoting. A newline comes out as
                // \x0a.
                if (c < 32 || c == '"' || c == '\\' || c >= 127) {
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
            }
            out += "\"";
            if (v.text.size() > kShown)
                out += " (cut; " + std::to_string(v.text.size()) + " characters)";
            return out;
        }
        // Reached for a missing value, which the readers return on before they log anything.
        default:
            return "nothing";
    }
}

// An item level's range reads "-1 or 1 to 4"; an upper bound of INT_MAX reads "any", as in "0 to
// any".
std::string rangeText(const IntRange& r) {
    std::string s = (r.locked ? "-1 or " : "") + std::to_string(r.lo) + " to " +
                    (r.hi == INT_MAX ? std::string("any") : std::to_string(r.hi));
    return s;
}

// Only logs. Each caller saves the repaired value itself.
void logRepair(const std::string& key, const stove::StoredValue& v, const char* problem,
               const std::string& repaired) {
    stove::log("store: \"%s\" held %s, %s; repaired to %s", key.c_str(), shown(v).c_str(),
               problem, repaired.c_str());
}

// A rule with a set of values ignores lo and hi altogether. Otherwise both bounds are inclusive,
// and -1 passes as well when the range is locked.
bool inRange(int n, const KeyRule* rule, const IntRange& r) {
    if (rule && rule->allowed) {
        for (int i = 0; i < rule->allowedCount; ++i)
            if (rule->allowed[i] == n) return true;
        return false;
    }
    return (n >= r.lo && n <= r.hi) || (r.locked && n == -1);
}

// Call only for a number inRange() has refused: whatever is not below lo is then taken to be above
// hi. An energy of 12 becomes 10 and a coin count of -5 becomes 0, while an item level of 0
// becomes its fallback, -1, and one of 9 becomes 4.
int repairOf(int n, const KeyRule* rule, const IntRange& r) {
    if (rule && rule->allowed) return r.fallback;
    if (n < r.lo) return r.belowToFallback ? r.fallback : r.lo;
    return r.hi;
}

// Shared by the int readers. `rule` may be null, in which case the range alone decides.
int readIntWith(const std::string& key, const IntRange& r, const KeyRule* rule, bool* repaired) {
    // Cleared first so that the early returns below also leave the caller a definite answer.
    if (repaired) *repaired = false;
    const stove::StoredValue v = stove::store().peek(key);
    // A missing key is not damage: 0 is returned even where the range starts at 1, and nothing is
    // written or logged.
    if (v.kind == stove::StoredValue::Kind::Missing) return 0;
    int n = 0;
    if (!stove::storedAsInt(v, n)) {
        logRepair(key, v, "which is not a number", std::to_string(r.fallback));
        saveInt(key, r.fallback);
        if (repaired) *repaired = true;
        return r.fallback;
    }
    if (inRange(n, rule, r)) return n;
    const int held = repairOf(n, rule, r);
    std::string problem = rule && rule->allowed ? "not one of its values"
                                                : "outside " + rangeText(r);
    logRepair(key, v, problem.c_str(), std::to_string(held));
    // Saving the held value keeps the same repair from being made and logged on every read.
    saveInt(key, held);
    if (repaired) *repaired = true;
    return held;
}

}  // namespace

// Fixed keys must match exactly; a family matches on its prefix plus a numeric tail.
// "setReachLevel_3" matches the 14-character prefix and leaves "3". The tail starts right after
// the prefix, so an entry must include any underscore that comes before the first number. The
// result points into the static table and stays valid for the whole run.
const KeyRule* keyRule(const std::string& key) {
    for (const KeyRule& r : kRules) {
        const size_t n = std::strlen(r.key);
        if (!r.family) {
            if (key == r.key) return &r;
        } else if (key.size() > n && key.compare(0, n, r.key) == 0 && familyTail(key.c_str() + n)) {
            return &r;
        }
    }
    return nullptr;
}

bool readBool(const std::string& key) {
    const KeyRule* rule = keyRule(key);
    if (!rule || rule->type != Type::Bool) return stove::store().getBool(key, false);
    const stove::StoredValue v = stove::store().peek(key);
    if (v.kind == stove::StoredValue::Kind::Missing) return false;
    if (v.kind == stove::StoredValue::Kind::Integer && (v.integer == 0 || v.integer == 1))
        return v.integer == 1;
    bool b = false;
    // A value that still converts to a bool keeps its meaning and is rewritten as a plain bool;
    // only one that does not convert takes the rule's fallback.
    if (stove::storedAsBool(v, b)) {
        logRepair(key, v, "not 0 or 1", b ? "1" : "0");
    } else {
        b = rule->range.fallback != 0;
        logRepair(key, v, "which is not 0 or 1", b ? "1" : "0");
    }
    saveBool(key, b);
    return b;
}

int readInt(const std::string& key) {
    const KeyRule* rule = keyRule(key);
    if (!rule || rule->type != Type::Int) return stove::store().getInt(key, 0);
    return readIntWith(key, rule->range, rule, nullptr);
}

float readFloat(const std::string& key) {
    const KeyRule* rule = keyRule(key);
    if (!rule || rule->type != Type::Float) return stove::store().getFloat(key, 0.0f);
    const stove::StoredValue v = stove::store().peek(key);
    if (v.kind == stove::StoredValue::Kind::Missing) return 0.0f;
    // The table keeps float bounds as whole hundredths, so 85 becomes 0.85 here.
    const double lo = rule->range.lo / 100.0, hi = rule->range.hi / 100.0;
    double d = 0;
    const bool number = stove::storedAsDouble(v, d);
    // The small slack allows for rounding: 0.85 kept as a float is not exactly 0.85 as a double,
    // and would otherwise risk a repair at the bound.
    if (number && d >= lo - 1e-6 && d <= hi + 1e-6) return static_cast<float>(d);
    // For AdScaleRatio, 0.5 is raised to 0.85, 2 is lowered to 1, and a value that is not a number
    // becomes the fallback, 1.
    const double held = !number ? rule->range.fallback / 100.0 : d < lo ? lo : hi;
    char text[32];
    std::snprintf(text, sizeof text, "%g", held);
    logRepair(key, v, number ? "outside its range" : "which is not a number", text);
    saveFloat(key, static_cast<float>(held));
    return static_cast<float>(held);
}

// Every Text rule is checked against the reward flag names, so a new Text key in the table would
// be held to that list too.
std::string readString(const std::string& key) {
    const KeyRule* rule = keyRule(key);
    if (!rule || rule->type != Type::Text) return stove::store().getString(key, "");
    const stove::StoredValue v = stove::store().peek(key);
    if (v.kind == stove::StoredValue::Kind::Missing) return "";
    // The key of a reward flag, or nothing.
    if (v.kind == stove::StoredValue::Kind::Text) {
        // Empty text is a valid state, accepted here without a repair or a log line.
        if (v.text.empty()) return "";
        for (const char* flag : StoreKey::RewardFlags)
            if (v.text == flag) return v.text;
    }
    logRepair(key, v, "not the name of a reward", "\"\"");
    saveString(key, "");
    return "";
}

// The caller's range replaces the one in the table, and a set of allowed values is not applied.
int readIntInRange(const std::string& key, const IntRange& range, bool* repaired) {
    return readIntWith(key, range, nullptr, repaired);
}

// The lower bound doubles as the fallback: with 1 to 50, text that is not a number gives 1 and 70
// gives 50, but a missing key still gives 0.
int readIntInRange(const std::string& key, int lo, int hi) {
    return readIntWith(key, IntRange{lo, hi, lo}, nullptr, nullptr);
}

// This and the three savers below flush on every call, so several calls in a row are separate
// writes, not one step.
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
