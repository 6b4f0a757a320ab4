// One level played start to finish by the bot, headless and at full speed: the level is set up as
// the level start screen sets it up, the play area runs through the same scenes a player sees
// (target screen and tutorial included), and the run ends at the level's result popup.
// Used by the desktop host's --simulate mode, the bot tests and the simulate benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/Game.h"
#include "bot/bot.h"

namespace bot {

struct LevelRunResult {
    int truck = 0;
    int level = 0;
    uint32_t seed = 0;
    Pace pace = Pace::Full;
    // False when the truck has no play area the bot can play.
    bool played = false;
    bool won = false;
    int goalType = 0;
    int progress = 0;
    int target = 0;
    int coins = 0;
    // Customers served in full and customers who gave up.
    int served = 0;
    int lost = 0;
    int maxCombo = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
};

// Installs the headless engine (game::install of headlessServices, no host).
void setupHeadlessEngine(const std::string& manifestDir, const std::string& storePath);
// The headless engine's description: null renderer and fonts, pictures known from the asset
// manifest, silence, the store at `storePath` (":memory:" for none), a design-sized window and
// screen; a tool adds what it needs before installing it.
stove::ServicesDesc headlessServices(const std::string& manifestDir, const std::string& storePath);

// Seeds the shared random engine and starts the level as the level start screen does, so a seed
// replays the same level: its play area replaces the running scene (`replaceRunning`) or starts
// the director. Item levels are whatever the store holds (their first levels in a fresh store);
// the truck's reach level is raised to `level` when below it, as a player who reached the level
// would have it. The truck's first-time kitchen hints count as shown, so the figures are those of
// the level proper, unless `withHints`, when the level starts with the hints a new player sees
// (the bot follows the spotlight through them). False when the level cannot be played.
bool startBotLevel(int truck, int level, uint32_t seed, bool replaceRunning,
                   bool withHints = false);

// Lets the bot play the running play area at `pace`, calling `frame(dt)` once per 1/60 s step
// after the bot has queued its taps, until the level's result popup is up or `maxSimSeconds` pass.
using FrameFn = std::function<void(float dt)>;
// A lost level offers a second chance: with `useSecondChance` the bot takes it whenever the
// offer shows a booster in stock (and plays on); otherwise, and without stock, the level ends
// there as lost.
LevelRunResult playRunningLevel(int truck, int level, uint32_t seed, const FrameFn& frame,
                                double maxSimSeconds = 1800, Pace pace = Pace::Full,
                                bool useSecondChance = false);

// startBotLevel, and playRunningLevel on the bare director. The engine
// must be set up (the test harness, or setupHeadlessEngine).
LevelRunResult playLevel(int truck, int level, uint32_t seed, double maxSimSeconds = 1800,
                         Pace pace = Pace::Full);

// The result as one line of JSON. A run at full pace leaves the pace out, so its line reads as
// it always has.
std::string toJsonLine(const LevelRunResult& r);

}  // namespace bot
