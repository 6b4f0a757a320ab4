// Command line of the desktop host: where the store lives, the random seed, a level to jump
// into, a screenshot to take, the window shape and the simulated host's switches. Parsing is a
// pure function so that the host and its tests read the same rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct HostOptions {
    // Store file; empty means the default in the user's data directory.
    std::string storePath;
    // Analytics log; empty means "analytics.log" next to the default store.
    std::string analyticsLog;
    std::optional<unsigned> seed;
    // Straight into a level: truck 1..3, level 1..50 (0 = start at the title screen).
    int truck = 0;
    int level = 0;
    // Save a PNG of the window after this much game time, then exit.
    std::string screenshotPath;
    double screenshotAfter = 3.0;
    // Window size in pixels (the design size unless asked otherwise).
    int windowWidth = 1136;
    int windowHeight = 640;
    // Offscreen video driver and dummy audio: no display needed.
    bool headless = false;
    // Rewarded videos fail instead of finishing.
    bool videosFail = false;
    // Bot-played level run at full speed (see simulate.h).
    bool simulate = false;
    // The simulating bot takes a lost level's second chance when it has the booster.
    bool secondChance = false;
    // A script of timed input events to play (input_script.h), and a file to record the run's
    // input events and host answers into, in the same format.
    std::string inputPath;
    std::string recordPath;
    // The bot's pace in --simulate: "full" (acts at once) or "human" (see tools/bot/bot.h).
    std::string pace = "full";
    // --simulate plays the level's first-time kitchen hints as a new player sees them (they
    // count as shown otherwise).
    bool hints = false;
    // The recording, its copy of the save and the screenshot may replace files already there.
    bool overwrite = false;
    bool help = false;
    // Not on the command line: the store's file is opened once the first frame is out (or when
    // the game first reads or writes it), for a host with no other game to refuse (the page).
    bool storeAfterFirstFrame = false;
};

struct ParseResult {
    HostOptions options;
    // Empty when the command line was good.
    std::string error;
};

ParseResult parseHostOptions(const std::vector<std::string>& args);

// The text printed for --help and after a bad command line.
std::string hostUsage();

}  // namespace desktop
