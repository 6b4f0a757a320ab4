// Typed access to the store with the game's one rule: a read of a missing key gives the type's
// default (false, 0, 0.0, ""), and every change is written and flushed at once. Operations that
// write several keys use stove::store() directly and flush once at the end; a change of what the
// player owns that is one step for the player is one commit (stove::StoreBatch around it).
//
// Every key the game keeps has a range (KeyRule, the table in SavedState.cpp). A read that finds
// a value outside it, or one that is not a value of the key's type at all (text that is not a
// number, NULL, a blob), writes the repaired value back and logs one line naming the key, what
// it held and what it now holds; the game goes on with the repaired value.
#pragma once

#include <string>

bool readBool(const std::string& key);
int readInt(const std::string& key);
float readFloat(const std::string& key);
std::string readString(const std::string& key);

// The range of an int key: `lo` to `hi`, with `fallback` written in place of something that is
// not a number. `belowToFallback` repairs a value under `lo` to the fallback rather than to `lo`
// (a price under 1 is no price, not a price of 1); `locked` accepts -1 besides the range (item
// levels: -1 locked, 1 to 4 owned).
struct IntRange {
    int lo, hi, fallback;
    bool belowToFallback = false;
    bool locked = false;
};

// The stored int held to its range (repaired, written back and logged as above). `repaired`, when
// given, says whether a repair was made.
int readIntInRange(const std::string& key, const IntRange& range, bool* repaired = nullptr);
int readIntInRange(const std::string& key, int lo, int hi);

// The range rule of a key of the saved-state schema, for the readers above and the tests; null
// for a key the schema does not list.
struct KeyRule {
    enum class Type { Bool, Int, Float, Text };
    const char* key;     // the key, or the fixed start of a key family ("setReachLevel_")
    bool family;         // followed by numbers ("_%d" or "_%d_%d", as StoreKeys builds them)
    Type type;
    IntRange range;      // Int; Bool uses range.fallback (0 or 1)
    // Int keys whose values are a set rather than a range (the fail reason).
    const int* allowed = nullptr;
    int allowedCount = 0;
};
const KeyRule* keyRule(const std::string& key);

void saveBool(const std::string& key, bool value);
void saveInt(const std::string& key, int value);
void saveFloat(const std::string& key, float value);
void saveString(const std::string& key, const std::string& value);
