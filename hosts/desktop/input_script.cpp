#include "input_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "output_files.h"

namespace desktop {

namespace {

using Kind = InputEvent::Kind;

// Longest script time and drag accepted: a day of game time is far beyond any run.
constexpr double kMaxSeconds = 86400.0;
constexpr double kMaxCoordinate = 100000.0;
// Also sizes the finger table in parseInputScript, so a finger within this limit is a valid index
// there.
constexpr int kMaxFinger = 99;

struct Word {
    const char* name;
    Kind kind;
    // Numbers after the word: required, and optional ones after those (the finger).
    int numbers;
    int optional;
    const char* usage;
};

// A new kind needs a row here: without one readEvent cannot match it and formatInputEvent prints
// "?" for its name. The names in readEvent's unknown-event message are written out by hand and
// have to be kept in step.
constexpr Word kWords[] = {
    {"tap", Kind::Tap, 2, 0, "tap X Y"},
    {"drag", Kind::Drag, 5, 0, "drag X1 Y1 X2 Y2 DURATION"},
    {"down", Kind::Down, 2, 1, "down X Y [FINGER]"},
    {"move", Kind::Move, 2, 1, "move X Y [FINGER]"},
    {"up", Kind::Up, 2, 1, "up X Y [FINGER]"},
    {"back", Kind::Back, 0, 0, "back"},
    {"background", Kind::Background, 0, 0, "background"},
    {"foreground", Kind::Foreground, 0, 0, "foreground"},
    {"video-done", Kind::VideoDone, 0, 0, "video-done"},
    {"video-fail", Kind::VideoFail, 0, 0, "video-fail"},
    {"resize", Kind::Resize, 2, 0, "resize WIDTH HEIGHT"},
    {"quit", Kind::Quit, 0, 0, "quit"},
};

const Word* wordOf(Kind kind) {
    for (const Word& w : kWords)
        if (w.kind == kind) return &w;
    return nullptr;
}

// Accepts a string only when it is a number from end to end: "0.5" passes, while "0.5s" stops
// short of the end. from_chars ignores the locale and takes no leading plus sign or blank. It does
// read "inf" and "nan", hence the finite test; a nan would slip through the range comparisons made
// later.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Why the words of one line are not an event; empty when they are one (then `e` holds it).
std::string readEvent(const std::vector<std::string>& w, InputEvent& e) {
    if (w[0] != "at" || w.size() < 3) return "expected \"at SECONDS EVENT ...\"";
    if (!toNumber(w[1], e.at) || e.at < 0.0 || e.at > kMaxSeconds)
        return "the time \"" + quoted(w[1]) + "\" is not a number of seconds from 0 to 86400";
    const Word* word = nullptr;
    for (const Word& candidate : kWords)
        if (w[2] == candidate.name) word = &candidate;
    if (word == nullptr)
        return "unknown event \"" + quoted(w[2]) +
               "\" (tap, drag, down, move, up, back, background, foreground, video-done, "
               "video-fail, resize, quit)";
    e.kind = word->kind;
    const int given = static_cast<int>(w.size()) - 3;
    if (given < word->numbers || given > word->numbers + word->optional)
        return std::string("expected \"") + word->usage + "\"";
    double n[6] = {};
    for (int i = 0; i < given; ++i)
        if (!toNumber(w[3 + i], n[i])) return "\"" + quoted(w[3 + i]) + "\" is not a number";

    switch (e.kind) {
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Drag:
            for (int i = 0; i < (e.kind == Kind::Drag ? 4 : 2); ++i)
                if (std::fabs(n[i]) > kMaxCoordinate) return "a point is too far off the screen";
            e.x1 = n[0];
            e.y1 = n[1];
            if (e.kind == Kind::Drag) {
                e.x2 = n[2];
                e.y2 = n[3];
                e.duration = n[4];
                if (e.duration < 0.0 || e.duration > kMaxSeconds)
                    return "the drag's duration is not a number of seconds from 0 to 86400";
            }
            if (given == 3) {
                if (n[2] != std::floor(n[2]) || n[2] < 0 || n[2] > kMaxFinger)
                    return "the finger is not a whole number from 0 to 99";
                e.finger = static_cast<int>(n[2]);
            }
            break;
        case Kind::Resize:
            if (n[0] != std::floor(n[0]) || n[1] != std::floor(n[1]) || n[0] < 64 || n[1] < 64 ||
                n[0] > 8192 || n[1] > 8192)
                return "the window size is not two whole numbers from 64 to 8192";
            e.x1 = n[0];
            e.y1 = n[1];
            break;
        default:
            break;
    }
    return "";
}

}  // namespace

InputScript parseInputScript(std::string_view text, const std::string& name) {
    InputScript script;
    // Which fingers are down, from the down/move/up lines read so far.
    bool down[kMaxFinger + 1] = {};
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        const std::string_view raw = line;
        pos = end + 1;
        ++lineNo;
        if (raw.size() > kMaxInputLineBytes) {
            script.events.clear();
            script.error = name + " line " + std::to_string(lineNo) + ": longer than " +
                           std::to_string(kMaxInputLineBytes) + " bytes: \"" + quoted(raw) + "\"";
            return script;
        }
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string> w = words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }

        InputEvent e;
        e.line = lineNo;
        std::string why = readEvent(w, e);
        if (why.empty() && !script.events.empty() && e.at < script.events.back().at) {
            char prev[32];
            std::snprintf(prev, sizeof prev, "%g", script.events.back().at);
            why = "the time goes back (the line before is at " + std::string(prev) +
                  "); events come in order";
        }
        if (why.empty()) {
            bool& isDown = down[e.finger];
            if (e.kind == Kind::Down && isDown)
                why = "finger " + std::to_string(e.finger) + " is already down";
            if ((e.kind == Kind::Move || e.kind == Kind::Up) && !isDown)
                why = "finger " + std::to_string(e.finger) + " is not down";
            if (e.kind == Kind::Down) isDown = true;
            if (e.kind == Kind::Up) isDown = false;
        }
        if (!why.empty()) {
            script.events.clear();
            script.error = name + " line " + std::to_string(lineNo) + ": " + why + ": \"" +
                           quoted(trimmed(raw)) + "\"";
            return script;
        }
        script.events.push_back(e);
        if (end == text.size()) break;
    }
    return script;
}

InputScript loadInputScript(const std::string& path) {
    std::string text, why;
    if (!readRegularFile(path, kMaxInputScriptBytes, text, &why)) {
        InputScript bad;
        bad.error = "the input script: " + why;
        return bad;
    }
    return parseInputScript(text, quoted(path, path.size()));
}

std::string formatInputEvent(const InputEvent& e) {
    const Word* word = wordOf(e.kind);
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, "at %.3f %s", e.at, word ? word->name : "?");
    auto add = [&](const char* fmt, auto... values) {
        // snprintf returns the length the full text would have had, so n can pass the end of buf.
        // This test then skips further appends and keeps the size subtraction from wrapping
        // around.
        if (n >= 0 && n < static_cast<int>(sizeof buf))
            n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), fmt, values...);
    };
    switch (e.kind) {
        case Kind::Tap:
            add(" %.3f %.3f", e.x1, e.y1);
            break;
        case Kind::Drag:
            add(" %.3f %.3f %.3f %.3f %.3f", e.x1, e.y1, e.x2, e.y2, e.duration);
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            add(" %.3f %.3f %d", e.x1, e.y1, e.finger);
            break;
        case Kind::Resize:
            add(" %d %d", static_cast<int>(e.x1), static_cast<int>(e.y1));
            break;
        default:
            break;
    }
    return buf;
}

}  // namespace desktop
