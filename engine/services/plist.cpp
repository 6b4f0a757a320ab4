/*
 * Reads an XML property list in one forward pass and builds a tree of values from it. A cursor
 * moves through the text: an opening tag picks the kind of value, containers call back into the
 * value reader for their members, and text elements run to their closing tag. The first failure
 * stops the parse and travels up as false, with its reason kept in the parser until the top level
 * adds the offset. Afterwards the tree is read through lookups that return a fallback instead of
 * failing.
 */
#include "services/plist.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace stove {

// ---- Values ----------------------------------------------------------------------------------

double PlistValue::asNumber(double fallback) const {
    switch (type_) {
        case Type::Integer:
        case Type::Real:
        case Type::Bool:
            return number_;
        case Type::String: {
            const char* b = text_.c_str();
            char* e = nullptr;
            double v = std::strtod(b, &e);
            // strtod leaves e at b when it finds no number. "12px" therefore gives 12, while "abc"
            // and an empty string give the fallback.
            return e != b ? v : fallback;
        }
        default:
            return fallback;
    }
}

std::string PlistValue::asString(const std::string& fallback) const {
    return type_ == Type::String ? text_ : fallback;
}

// The pointer leads into this value's own map, so it is good only while this value lives and is
// not reassigned.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

// The fallback covers both a missing key and a member that cannot be turned into a number.
double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

// Numbers are not turned into text: a member of type Integer gives the fallback here.
std::string PlistValue::string(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asString(fallback) : fallback;
}

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeNumber(double n, bool integer) {
    PlistValue v;
    v.type_ = integer ? Type::Integer : Type::Real;
    v.number_ = n;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.number_ = b ? 1.0 : 0.0;
    return v;
}

PlistValue PlistValue::makeDict(std::map<std::string, PlistValue> d) {
    PlistValue v;
    v.type_ = Type::Dict;
    v.dict_ = std::move(d);
    return v;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> a) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::move(a);
    return v;
}

// ---- Parser ----------------------------------------------------------------------------------

namespace {

// Each reading method starts at the cursor p_ and moves it past what it accepted. Nothing is
// rewound after a failure, so a parser is good for one document.
class Parser {
public:
    explicit Parser(const std::string& t) : s_(t) {}

    bool document(PlistValue& out, std::string& error) {
        // Skip the prolog, doctype and comments up to <plist ...>.
        while (true) {
            skipSpace();
            if (at("<?") || at("<!")) {
                if (at("<!--")) {
                    if (!skipPast("-->")) return fail(error, "unterminated comment");
                } else if (!skipPast(">")) {
                    return fail(error, "unterminated declaration");
                }
                continue;
            }
            break;
        }
        std::string tag;
        bool selfClosing = false;
        if (!openTag(tag, selfClosing)) return fail(error, "expected <plist>");
        if (tag == "plist") {
            // <plist/> holds no value to return, so it is an error and not an empty result.
            if (selfClosing) return fail(error, "empty plist");
            if (!value(out, 0)) return fail(error, error_.empty() ? "bad value" : error_);
            skipSpace();
            if (!closeTag("plist")) return fail(error, "expected </plist>");
            return true;
        }
        // A bare top-level value is accepted too.
        if (!valueFromTag(tag, selfClosing, out, 0)) return fail(error, error_);
        return true;
    }

private:
    // Returns false so that callers can report and leave in one statement. The offset is where the
    // cursor stopped, which may lie after the text at fault.
    bool fail(std::string& error, const std::string& why) {
        error = why + " near offset " + std::to_string(p_);
        return false;
    }
    // p_ may equal the text's length here, where compare sees an empty rest. It must not go
    // beyond, because compare throws then.
    bool at(const char* lit) const {
        return s_.compare(p_, std::char_traits<char>::length(lit), lit) == 0;
    }
    void skipSpace() {
        while (p_ < s_.size()) {
            if (std::isspace(static_cast<unsigned char>(s_[p_]))) {
                ++p_;
            } else if (at("<!--")) {
                // After an unterminated comment the cursor is at the end of the text, so the
                // caller's next check fails.
                if (!skipPast("-->")) return;
            } else {
                break;
            }
        }
    }
    // On failure the cursor goes to the end, which also keeps loops over the input from running
    // on.
    bool skipPast(const char* lit) {
        size_t f = s_.find(lit, p_);
        if (f == std::string::npos) {
            p_ = s_.size();
            return false;
        }
        p_ = f + std::char_traits<char>::length(lit);
        return true;
    }
    bool openTag(std::string& name, bool& selfClosing) {
        skipSpace();
        // A closing tag is refused without consuming it, so a stray one is reported as a missing
        // value or key.
        if (p_ >= s_.size() || s_[p_] != '<' || (p_ + 1 < s_.size() && s_[p_ + 1] == '/'))
            return false;
        size_t close = s_.find('>', p_);
        if (close == std::string::npos) return false;
        std::string inner = s_.substr(p_ + 1, close - p_ - 1);
        p_ = close + 1;
        selfClosing = !inner.empty() && inner.back() == '/';
        if (selfClosing) inner.pop_back();
        // Attributes are dropped: <plist version="1.0"> gives "plist". For <true /> the slash has
        // gone already and the cut at the space leaves "true".
        size_t sp = inner.find_first_of(" \t\r\n");
        name = inner.substr(0, sp);
        return !name.empty();
    }
    bool closeTag(const std::string& name) {
        skipSpace();
        std::string lit = "</" + name;
        if (!at(lit.c_str())) return false;
        p_ += lit.size();
        skipSpace();
        // The name was matched only as a prefix. Requiring '>' next, after optional space, is what
        // rejects </dictionary> when "dict" is expected.
        if (p_ >= s_.size() || s_[p_] != '>') return false;
        ++p_;
        return true;
    }
    bool text(const std::string& name, std::string& out) {
        // Everything up to the closing tag is taken as raw text, so child tags inside it are not
        // parsed. The cursor stops at the closing tag for closeTag() to check.
        size_t end = s_.find("</" + name, p_);
        if (end == std::string::npos) return false;
        out = unescape(s_.substr(p_, end - p_));
        p_ = end;
        return closeTag(name);
    }
    // Works in a single pass, so decoded characters are not decoded again: "&amp;lt;" becomes
    // "&lt;" and not "<".
    static std::string unescape(const std::string& in) {
        std::string out;
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] != '&') {
                out += in[i];
                continue;
            }
            size_t semi = in.find(';', i);
            // With no semicolon left in the text this cannot be an entity, so the ampersand is
            // kept as it is.
            if (semi == std::string::npos) {
                out += in[i];
                continue;
            }
            std::string ent = in.substr(i + 1, semi - i - 1);
            if (ent == "amp")
                out += '&';
            else if (ent == "lt")
                out += '<';
            else if (ent == "gt")
                out += '>';
            else if (ent == "quot")
                out += '"';
            else if (ent == "apos")
                out += '\'';
            else if (!ent.empty() && ent[0] == '#') {
                // Both "&#65;" and "&#x41;" give 65, the letter A: decimal digits start after the
                // '#', hexadecimal ones after the 'x'.
                long code = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X')
                                ? std::strtol(ent.c_str() + 2, nullptr, 16)
                                : std::strtol(ent.c_str() + 1, nullptr, 10);
                if (code > 0 && code < 128) out += static_cast<char>(code);
            } else {
                // Unknown entities stay in the text whole, with their ampersand and semicolon.
                out += in.substr(i, semi - i + 1);
            }
            // The loop's own increment then steps over the semicolon.
            i = semi;
        }
        return out;
    }
    bool value(PlistValue& out, int depth) {
        std::string tag;
        bool selfClosing = false;
        if (!openTag(tag, selfClosing)) {
            error_ = "expected a value";
            return false;
        }
        return valueFromTag(tag, selfClosing, out, depth);
    }
    bool valueFromTag(const std::string& tag, bool selfClosing, PlistValue& out, int depth) {
        // Containers recurse through value() with depth + 1, so this limit bounds the use of the
        // call stack. The outermost value has depth 0: one inside 64 containers still parses, one
        // inside 65 fails.
        if (depth > 64) {
            error_ = "nested too deeply";
            return false;
        }
        if (tag == "true" || tag == "false") {
            // Accepts <true/> as well as <true></true>.
            if (!selfClosing && !closeTag(tag)) {
                error_ = "bad <" + tag + ">";
                return false;
            }
            out = PlistValue::makeBool(tag == "true");
            return true;
        }
        if (tag == "dict") {
            std::map<std::string, PlistValue> d;
            if (!selfClosing) {
                while (true) {
                    skipSpace();
                    if (at("</dict")) break;
                    std::string k;
                    bool sc = false;
                    // This also ends the loop at the end of the text, where openTag() fails. An
                    // empty <key/> is refused too.
                    if (!openTag(k, sc) || k != "key" || sc) {
                        error_ = "expected <key> in dict";
                        return false;
                    }
                    std::string key;
                    if (!text("key", key)) {
                        error_ = "bad <key>";
                        return false;
                    }
                    PlistValue v;
                    // The nested call has set error_, so it is passed up unchanged and the
                    // innermost reason is the one reported.
                    if (!value(v, depth + 1)) return false;
                    // When a key occurs twice, the later value replaces the earlier one.
                    d[key] = std::move(v);
                }
                if (!closeTag("dict")) {
                    error_ = "expected </dict>";
                    return false;
                }
            }
            out = PlistValue::makeDict(std::move(d));
            return true;
        }
        if (tag == "array") {
            std::vector<PlistValue> a;
            if (!selfClosing) {
                while (true) {
                    skipSpace();
                    if (at("</array")) break;
                    PlistValue v;
                    // At the end of the text value() fails, so an array that is not closed cannot
                    // loop forever.
                    if (!value(v, depth + 1)) return false;
                    a.push_back(std::move(v));
                }
                if (!closeTag("array")) {
                    error_ = "expected </array>";
                    return false;
                }
            }
            out = PlistValue::makeArray(std::move(a));
            return true;
        }
        std::string body;
        // A self-closing element leaves body empty: <string/> is an empty string, while <integer/>
        // fails below for want of digits.
        if (!selfClosing && !text(tag, body)) {
            error_ = "unterminated <" + tag + ">";
            return false;
        }
        // Data and dates are kept as their text; nothing here decodes them.
        if (tag == "string" || tag == "data" || tag == "date") {
            out = PlistValue::makeString(body);
            return true;
        }
        if (tag == "integer" || tag == "real") {
            const char* b = body.c_str();
            while (std::isspace(static_cast<unsigned char>(*b))) ++b;
            char* e = nullptr;
            double v = std::strtod(b, &e);
            if (e == b) {
                error_ = "bad number in <" + tag + ">";
                return false;
            }
            // The tag decides only the type; the number is held as a double either way.
            out = PlistValue::makeNumber(v, tag == "integer");
            return true;
        }
        error_ = "unknown element <" + tag + ">";
        return false;
    }

    // A reference to the caller's text, which must outlive the parser.
    const std::string& s_;
    size_t p_ = 0;
    std::string error_;
};

}  // namespace

bool parsePlist(const std::string& text, PlistValue& out, std::string& error) {
    Parser p(text);
    PlistValue v;
    // Parsing goes into a local value, so out keeps its old content when the document is bad.
    if (!p.document(v, error)) return false;
    out = std::move(v);
    return true;
}

}  // namespace stove
