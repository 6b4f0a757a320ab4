// A small reader for XML property lists (the particle files): dict, array, string, integer, real,
// true, false, data and date. Unknown or malformed input gives an error, never a crash.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stove {

class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Bool, Dict, Array };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }

    // Numbers convert between integer, real and bool; strings holding numbers convert too.
    double asNumber(double fallback = 0.0) const;
    std::string asString(const std::string& fallback = "") const;
    const std::map<std::string, PlistValue>& dict() const { return dict_; }
    const std::vector<PlistValue>& array() const { return array_; }
    // Member of a dict; nullptr when missing or this is not a dict.
    const PlistValue* find(const std::string& key) const;
    double number(const std::string& key, double fallback = 0.0) const;
    std::string string(const std::string& key, const std::string& fallback = "") const;

    static PlistValue makeString(std::string s);
    static PlistValue makeNumber(double v, bool integer);
    static PlistValue makeBool(bool b);
    static PlistValue makeDict(std::map<std::string, PlistValue> d);
    static PlistValue makeArray(std::vector<PlistValue> a);

private:
    Type type_ = Type::None;
    std::string text_;
    double number_ = 0.0;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
};

// Parses a whole plist document; on failure returns false and sets error.
bool parsePlist(const std::string& text, PlistValue& out, std::string& error);

}  // namespace stove
