#include "bot/level_run.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "state/Globals.h"
#include "bot/bot.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "core/random.h"
#include "floor/FloorTags.h"
#include "floor/LevelSuccess.h"
#include "floor/PATopPanel.h"
#include "level/PlayareaEntry.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "services/audio.h"
#include "services/font_cache.h"
#include "services/key_value_store.h"
#include "services/texture_cache.h"
#include "state/Boosters.h"

using namespace stove;

namespace bot {

void setupHeadlessEngine(const std::string& manifestDir, const std::string& storePath) {
    Director& d = director();
    d.reset();
    d.setFrameSize(1136, 640);
    d.setLogicalSize(1136, 640);
    d.setRenderer(nullptr);
    textureCache().setLoader(std::make_unique<NullImageLoader>(manifestDir));
    fontCache().setBackend(nullptr);
    audio().setBackend(nullptr);
    store().close();
    store().open(storePath);
}

namespace {

// The kitchen layer of the running play area.
Node* runningKitchen() {
    Scene* scene = director().getRunningScene();
    if (!scene) return nullptr;
    for (Node* c : scene->getChildren())
        if (c->getChildByTag(FloorTag::Controller)) return c;
    return nullptr;
}

}  // namespace

void prepareBotLevel(int truck, int level, uint32_t seed) {
    stove::random().seed(seed);
    ResetAll();
    if (getReachLevel(truck) < level) setReachLevel(truck, level);
    SetupLevel(truck, level);
}

LevelRunResult playRunningLevel(int truck, int level, uint32_t seed, const FrameFn& frame,
                                double maxSimSeconds) {
    LevelRunResult r;
    r.truck = truck;
    r.level = level;
    r.seed = seed;
    auto wallStart = std::chrono::steady_clock::now();
    Bot player;
    constexpr float dt = 1.0f / 60.0f;
    int frames = 0;
    Node* result = nullptr;
    PATopPanel* controller = nullptr;
    while (frames * static_cast<double>(dt) < maxSimSeconds) {
        player.update(dt);
        frame(dt);
        ++frames;
        Node* kitchen = runningKitchen();
        controller = kitchen ? kitchen->getChildByTag<PATopPanel>(FloorTag::Controller) : nullptr;
        if (!kitchen) continue;
        r.played = true;
        result = kitchen->getChildByTag(FloorTag::LevelResult);
        if (!result) result = kitchen->getChildByTag(FloorTag::LevelLost);
        if (result) break;
    }
    r.won = dynamic_cast<LevelSuccess*>(result) != nullptr;
    r.goalType = LevelGoalType.empty() ? 0 : LevelGoalType[0];
    r.target = LevelGoalValue.empty() ? 0 : LevelGoalValue[0];
    if (controller) {
        r.served = controller->getCustomersServed();
        r.lost = controller->getCustomersLost();
    }
    if (result) {
        // The level's record, as its result popup shows it.
        r.progress = getFinalAchivedTarget();
        r.coins = getTotalCoinEarn();
        r.maxCombo = getMaxCombo();
    } else if (controller) {
        // Stopped before the end (a screenshot, the time limit): the level as it stands, since
        // the record still holds whatever the last finished level wrote.
        r.progress = controller->getGoalProgress();
        r.coins = controller->getTotalCoins();
        r.maxCombo = controller->getMaxCombo();
    }
    r.simSeconds = frames * static_cast<double>(dt);
    r.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

LevelRunResult playLevel(int truck, int level, uint32_t seed, double maxSimSeconds) {
    // The bot knows the first truck's kitchen only.
    if (truck != 1) {
        LevelRunResult r;
        r.truck = truck;
        r.level = level;
        r.seed = seed;
        return r;
    }
    prepareBotLevel(truck, level, seed);
    director().runWithScene(CreatePlayarea(truck));
    LevelRunResult r = playRunningLevel(
        truck, level, seed, [](float dt) { director().tick(dt); }, maxSimSeconds);
    director().reset();
    return r;
}

std::string toJsonLine(const LevelRunResult& r) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"truck\":%d,\"level\":%d,\"seed\":%u,\"won\":%s,\"goal_type\":%d,"
                  "\"progress\":%d,\"target\":%d,\"coins\":%d,\"served\":%d,\"lost\":%d,"
                  "\"max_combo\":%d,\"sim_seconds\":%.2f,\"wall_seconds\":%.2f}",
                  r.truck, r.level, r.seed, r.won ? "true" : "false", r.goalType, r.progress,
                  r.target, r.coins, r.served, r.lost, r.maxCombo, r.simSeconds, r.wallSeconds);
    return buf;
}

}  // namespace bot
