/*
 * Gives a host plain functions for running the game and passes most of them on to the director,
 * the services, the installed host or the application object. The expected order is install,
 * launch, one frame call per step, then uninstall. Resizing and starting a level do work of their
 * own: the first keeps WidthAdjust and HeightAdjust in step with the window, the second checks its
 * arguments and prepares the saved state before a scene runs.
 */
#include "app/Game.h"

#include <utility>

#include "app/AppDelegate.h"
#include "app/ScreenFit.h"
#include "app/TitleScene.h"
#include "content/ItemLevels.h"
#include "content/TruckRegistry.h"
#include "core/log.h"
#include "level/PlayareaEntry.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "state/Boosters.h"
#include "state/Globals.h"

namespace game {

SurfaceAttributes surfaceAttributes() {
    return {};
}

bool install(stove::ServicesDesc services, std::unique_ptr<Host> host) {
    const bool stored = stove::installServices(std::move(services));
    resetGlobals();
    installHost(std::move(host));
    return stored;
}

void uninstall() {
    // With the host replaced first, whatever the closing scenes still ask of it reaches the
    // do-nothing host.
    installHost(nullptr);
    stove::uninstallServices();
}

void installHost(std::unique_ptr<Host> h) {
    setHost(std::move(h));
}

void frame(float dt) {
    // Before the tick, so a reward flag set by a posted VideoDone is already in the store when
    // this frame's updates poll it.
    Native::runPosted();
    stove::director().tick(dt);
}

void touch(int id, stove::TouchPhase phase, float xPixels, float yPixels) {
    stove::director().queueTouch(id, phase, xPixels, yPixels);
}

void key(stove::KeyCode key) {
    stove::director().queueKeyRelease(key);
}

void launch(LaunchOptions options) {
    startApplication().applicationDidFinishLaunching(options.title);
}

void showTitle() {
    stove::director().runWithScene(createTitleScene());
}

std::vector<std::string> firstScreenPictureGroups(int truck, int level) {
    // The title's cook, name and play button arrive later, from pages of their own.
    if (level <= 0) return {"title"};
    return {"kitchen_t" + std::to_string(truck), "floor", "common"};
}

void resizeWindow(int widthPixels, int heightPixels) {
    stove::director().setFrameSize(widthPixels, heightPixels);
    ScreenFit fit = fitScreen(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    // Taken before the globals are overwritten below: going from 1136 x 640 to 1280 x 640 gives
    // (72, 0).
    const stove::Vec2 shift(fit.widthAdjust - WidthAdjust, fit.heightAdjust - HeightAdjust);
    stove::director().setLogicalSize(fit.width, fit.height);
    WidthAdjust = fit.widthAdjust;
    HeightAdjust = fit.heightAdjust;
    // Screens place their root layers at (WidthAdjust, HeightAdjust) when built; move the
    // running scene's layers by the change so its content stays centred. Later scenes are built
    // with the new offsets.
    if (stove::Scene* s = stove::director().getRunningScene()) {
        for (stove::Node* child : s->getChildren())
            child->setPosition(child->getPosition() + shift);
    }
}

void enterBackground() {
    if (AppDelegate* app = application()) app->applicationDidEnterBackground();
}

void enterForeground() {
    if (AppDelegate* app = application()) app->applicationWillEnterForeground();
}

int truckCount() {
    // The leading :: picks the global function; without it this would call itself forever.
    return ::truckCount();
}

bool startLevel(int truck, int level, LevelStart options) {
    if (findTruck(truck) == nullptr || level < 1 || level > NumberOfLevelsInLevelScreen) {
        stove::log("game: there is no level %d of truck %d", level, truck);
        return false;
    }
    ResetAll();
    // Only ever raises progress: asked for level 5, a reach of 3 becomes 5 and a reach of 12
    // stays.
    if (options.openLevel && getReachLevel(truck) < level) setReachLevel(truck, level);
    if (options.hintsDone) MarkHintsDone(truck);
    stove::Scene* play = EnterLevel(truck, level);
    if (!play) {
        stove::log("game: truck %d has no kitchen to play", truck);
        return false;
    }
    if (options.replaceRunning && stove::director().getRunningScene()) {
        stove::director().replaceScene(play);
    } else {
        stove::director().runWithScene(play);
    }
    return true;
}

}  // namespace game
