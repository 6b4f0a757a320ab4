// Typed access to the store with the game's one rule: a read of a missing key gives the type's
// default (false, 0, 0.0, ""), and every change is written and flushed at once. Operations that
// write several keys use stove::store() directly and flush once at the end.
#pragma once

#include <string>

bool readBool(const std::string& key);
int readInt(const std::string& key);
float readFloat(const std::string& key);
std::string readString(const std::string& key);

// The stored int held to [lo, hi]: a value outside (written by hand or by another program) is
// written back within range, with a log line naming the key and both values.
int readIntInRange(const std::string& key, int lo, int hi);

void saveBool(const std::string& key, bool value);
void saveInt(const std::string& key, int value);
void saveFloat(const std::string& key, float value);
void saveString(const std::string& key, const std::string& value);
