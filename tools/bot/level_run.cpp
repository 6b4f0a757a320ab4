/*
 * Runs levels with the bot and reports how they went. playLevel ties the steps together: it checks
 * that the truck has a table, seeds and starts the level, hands it to playRunningLevel with a
 * callback that just steps the game, then resets the director. playRunningLevel alternates the
 * bot's taps with frames of a fixed length and copies the last score it saw into the result, which
 * toJsonLine prints. The engine has to be installed before a level is started.
 */
#include "bot/level_run.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Game.h"
#include "bot/bot.h"
#include "core/random.h"
#include "kitchen/TruckTable.h"
#include "runtime/director.h"
#include "scene/node.h"
#include "services/key_value_store.h"

using namespace stove;

namespace bot {

void setupHeadlessEngine(const std::string& manifestDir, const std::string& storePath) {
    game::install(headlessServices(manifestDir, storePath), nullptr);
}

stove::ServicesDesc headlessServices(const std::string& manifestDir,
                                     const std::string& storePath) {
    stove::ServicesDesc desc;
    desc.manifestDir = manifestDir;
    desc.storePath = storePath;
    desc.frameWidth = 1136;
    desc.frameHeight = 640;
    desc.logicalWidth = 1136;
    desc.logicalHeight = 640;
    return desc;
}

bool startBotLevel(int truck, int level, uint32_t seed, bool replaceRunning, bool withHints) {
    // Seeded before the level is built, so that draws made while it starts already follow the
    // seed.
    stove::random().seed(seed);
    return game::startLevel(
        truck, level,
        {.openLevel = true, .replaceRunning = replaceRunning, .hintsDone = !withHints});
}

LevelRunResult playRunningLevel(int truck, int level, uint32_t seed, const FrameFn& frame,
                                double maxSimSeconds, Pace pace, bool useSecondChance) {
    LevelRunResult r;
    r.truck = truck;
    r.level = level;
    r.seed = seed;
    r.pace = pace;
    auto wallStart = std::chrono::steady_clock::now();
    Bot player(paceOptions(pace));
    constexpr float dt = 1.0f / 60.0f;
    int frames = 0;
    game::LevelView::Score score;
    // Time is counted in steps, not read from a clock: 1800 s comes to about 108000 frames however
    // fast they run. Frames before the play area appears count too, so a level that never starts
    // playing still ends here, with played false.
    while (frames * static_cast<double>(dt) < maxSimSeconds) {
        player.update(dt);
        frame(dt);
        ++frames;
        game::LevelView view = game::LevelView::running();
        if (!view.isPlaying()) continue;
        r.played = true;
        // The level's record as its result popup shows it; stopped before the end (a
        // screenshot, the time limit), the level as it stands.
        score = view.score();
        if (score.ended) break;
        if (score.offered) {
            // Leaving here keeps the score read this frame, so a declined offer is reported as it
            // stands.
            if (!useSecondChance || view.secondChanceStock() <= 0) break;
            // The use button takes taps once the offer has popped in; a tap while it is still
            // locked is ignored, so one every half second is enough.
            if (const Node* use = view.secondChanceUse(); use && frames % 30 == 0) {
                // A node's position is in its parent's space, so the parent converts it; the touch
                // itself is given in pixels.
                Vec2 at = use->getParent()->convertToWorldSpace(use->getPosition());
                Vec2 px = director().logicalToPixels(at);
                game::touch(2, TouchPhase::Began, px.x, px.y);
                game::touch(2, TouchPhase::Ended, px.x, px.y);
            }
        }
    }
    r.won = score.won;
    r.goalType = score.goalType;
    r.target = score.target;
    r.served = score.served;
    r.lost = score.lost;
    r.progress = score.progress;
    r.coins = score.coins;
    r.maxCombo = score.maxCombo;
    r.simSeconds = frames * static_cast<double>(dt);
    r.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

LevelRunResult playLevel(int truck, int level, uint32_t seed, double maxSimSeconds, Pace pace) {
    // The bot plays every truck that has a kitchen table.
    if (truckTable(truck) == nullptr || !startBotLevel(truck, level, seed, false)) {
        // Without a table the condition stops before startBotLevel, so the shared random engine is
        // not reseeded. The result still names the run.
        LevelRunResult r;
        r.truck = truck;
        r.level = level;
        r.seed = seed;
        r.pace = pace;
        return r;
    }
    LevelRunResult r = playRunningLevel(
        truck, level, seed, [](float dt) { game::frame(dt); }, maxSimSeconds, pace);
    director().reset();
    return r;
}

std::string toJsonLine(const LevelRunResult& r) {
    // The fragment carries its own trailing comma, so the line stays valid JSON with or without
    // it: "seed":7, is followed by "pace":"human", or directly by "won".
    const std::string pace =
        r.pace == Pace::Full ? "" : std::string("\"pace\":\"") + paceName(r.pace) + "\",";
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"truck\":%d,\"level\":%d,\"seed\":%u,%s\"won\":%s,\"goal_type\":%d,"
                  "\"progress\":%d,\"target\":%d,\"coins\":%d,\"served\":%d,\"lost\":%d,"
                  "\"max_combo\":%d,\"sim_seconds\":%.2f,\"wall_seconds\":%.2f}",
                  r.truck, r.level, r.seed, pace.c_str(), r.won ? "true" : "false", r.goalType,
                  r.progress, r.target, r.coins, r.served, r.lost, r.maxCombo, r.simSeconds,
                  r.wallSeconds);
    return buf;
}

}  // namespace bot
