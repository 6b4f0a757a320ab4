#include "host_options.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "app/Game.h"
#include "output_files.h"

namespace desktop {

namespace {

// Whole-string integer parse; rejects "12x", "", "+-3".
bool toInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // from_chars skips no spaces and takes no leading plus. A number too large for long long sets
    // ec, so overflow is refused like any other bad text.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Also accepts exponents, "inf" and "nan", so the caller has to check the range in a way that
// catches those.
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool inRange(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

}  // namespace

std::string hostUsage() {
    return "Usage: curbside [options]\n"
           "  --store PATH          saved game file (default: $XDG_DATA_HOME/curbside-kitchen/)\n"
           "  --analytics-log PATH  where analytics events are appended, one a line\n"
           "  --seed N              seed of the game's random engine\n"
           "  --level T:L           start straight in level L (1-50) of truck T (1-" +
           std::to_string(game::truckCount()) +
           ")\n"
           "  --truck T --level L   the same, as two options\n"
           "  --screenshot FILE     save a PNG of the window after --after seconds, then exit\n"
           "  --after SECONDS       game time before the screenshot (default 3)\n"
           "  --size WxH            window size in pixels (default 1136x640)\n"
           "  --headless            no window: offscreen video and silent audio\n"
           "  --video-fails         the simulated rewarded videos fail\n"
           "  --simulate            let the bot play the level at full speed, headless\n"
           "  --second-chance       with --simulate: take a lost level's second chance when\n"
           "                        the store holds its booster\n"
           "  --input FILE          play the timed events of FILE (taps, drags, back key, ...)\n"
           "  --record FILE         write every input event of the run to FILE, to replay with\n"
           "                        --input FILE and the same --seed\n"
           "  --overwrite           let --record (and its FILE.db) and --screenshot replace\n"
           "                        files already there (refused otherwise)\n"
           "  --pace full|human     the bot's pace in --simulate: at once (default) or a\n"
           "                        person's reaction delay and taps per second\n"
           "  --hints               in --simulate, the level's first-time kitchen hints too\n"
           "  --help                this text\n"
           "Keys: Escape is the phone's back key.\n";
}

ParseResult parseHostOptions(const std::vector<std::string>& args) {
    ParseResult r;
    HostOptions& o = r.options;
    int truckFlag = 0;
    int levelOnly = 0;
    auto fail = [&r](const std::string& why) {
        r.error = why;
        return r;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--video-fails") {
            o.videosFail = true;
        } else if (a == "--simulate") {
            o.simulate = true;
        } else if (a == "--second-chance") {
            o.secondChance = true;
        } else if (a == "--hints") {
            o.hints = true;
        } else if (a == "--overwrite") {
            o.overwrite = true;
        } else if (a == "--pace") {
            if (!value(o.pace) || (o.pace != "full" && o.pace != "human"))
                return fail("--pace needs full or human");
        } else if (a == "--store") {
            if (!value(o.storePath) || o.storePath.empty()) return fail("--store needs a path");
        } else if (a == "--analytics-log") {
            if (!value(o.analyticsLog) || o.analyticsLog.empty())
                return fail("--analytics-log needs a path");
        } else if (a == "--input") {
            if (!value(o.inputPath) || o.inputPath.empty()) return fail("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.recordPath) || o.recordPath.empty()) return fail("--record needs a file");
        } else if (a == "--seed") {
            if (!value(v) || !toInt(v, n) || !inRange(n, 0, 0xFFFFFFFFll))
                return fail("--seed needs a number from 0 to 4294967295");
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--truck") {
            if (!value(v) || !toInt(v, n) || !inRange(n, 1, game::truckCount()))
                return fail("--truck needs a truck number from 1 to " +
                            std::to_string(game::truckCount()));
            truckFlag = static_cast<int>(n);
        } else if (a == "--level") {
            if (!value(v)) return fail("--level needs T:L or a level number");
            size_t colon = v.find(':');
            long long t = 0;
            if (colon == std::string::npos) {
                if (!toInt(v, n) || !inRange(n, 1, 50))
                    return fail("--level needs a level number from 1 to 50");
                levelOnly = static_cast<int>(n);
            } else {
                if (!toInt(v.substr(0, colon), t) || !inRange(t, 1, game::truckCount()) ||
                    !toInt(v.substr(colon + 1), n) || !inRange(n, 1, 50))
                    return fail("--level needs T:L with truck 1-" + std::to_string(game::truckCount()) +
                                " and level 1-50, as in 1:5");
                o.truck = static_cast<int>(t);
                o.level = static_cast<int>(n);
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath) || o.screenshotPath.empty())
                return fail("--screenshot needs a file name");
        } else if (a == "--after") {
            double s = 0;
            if (!value(v) || !toDouble(v, s) || !(s >= 0.0) || s > 3600.0)
                return fail("--after needs a number of seconds from 0 to 3600");
            o.screenshotAfter = s;
        } else if (a == "--size") {
            size_t x = value(v) ? v.find('x') : std::string::npos;
            long long w = 0, h = 0;
            if (x == std::string::npos || !toInt(v.substr(0, x), w) ||
                !toInt(v.substr(x + 1), h) || !inRange(w, 64, 8192) || !inRange(h, 64, 8192))
                return fail("--size needs WxH in pixels, as in 1386x640");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else {
            return fail("unknown option: " + quoted(a));
        }
    }

    // --truck T --level L is the long form of --level T:L.
    if (levelOnly != 0) {
        if (o.truck != 0) return fail("give the level either as T:L or as --truck T --level L");
        o.truck = truckFlag != 0 ? truckFlag : 1;
        o.level = levelOnly;
    } else if (truckFlag != 0) {
        if (o.truck != 0 && o.truck != truckFlag) return fail("--truck and --level T:L disagree");
        if (o.truck == 0) return fail("--truck needs --level L as well");
    }
    if (!o.inputPath.empty() && o.inputPath == o.recordPath)
        return fail("--record would overwrite the script that --input plays");
    if (o.simulate) {
        if (o.level == 0) return fail("--simulate needs a level: --truck T --level L");
        o.headless = true;
    }
    return r;
}

}  // namespace desktop
