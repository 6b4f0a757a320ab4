#include "app/AppDelegate.h"

#include <memory>

#include "app/ScreenFit.h"
#include "app/TitleScene.h"
#include "content/ItemLevels.h"
#include "core/log.h"
#include "menus/TruckSelection.h"
#include "runtime/director.h"
#include "screenkit/MenuRoute.h"
#include "services/audio.h"
#include "services/key_value_store.h"
#include "services/platform.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "state/StoreKeys.h"

namespace {

std::unique_ptr<AppDelegate>& applicationSlot() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

// Trucks whose level 1 is opened at first launch (more than the three that exist, so a later
// truck starts open too).
constexpr int kSeededTrucks = 7;

// Said once a session when progress stops reaching the save file (a full disk, a file locked by
// another program or made read-only): the game plays on and keeps trying to save.
constexpr const char* kNotSavingMessage = "Your progress is not being saved right now!";

// The saved state of a new installation: wallet, level 1 of every truck, no booster switched on,
// four of each booster. "isFirstTimeSet" is written last, in the final flush of the launch: a
// launch cut short before then completes the seeding next time instead of leaving a save with no
// energy, no open level and no boosters behind a flag that says it is done.
//
// Only keys the store does not hold are seeded: a flag that reads false or cannot be read (a
// hand-edited "maybe") over a save with coins and reached levels must not hand out a new wallet
// and send every truck back to level 1.
void seedFirstRun() {
    stove::KeyValueStore& s = stove::store();
    int kept = 0;
    auto seedInt = [&](const std::string& key, int value) {
        if (s.has(key))
            ++kept;
        else
            s.setInt(key, value);
    };
    seedInt(StoreKey::GameCoin, 100);
    seedInt(StoreKey::GameDiamond, 20);
    seedInt(StoreKey::GameEnergy, 10);
    for (int truck = 1; truck <= kSeededTrucks; ++truck) {
        if (s.has(StoreKey::setReachLevel(truck)))
            ++kept;
        else
            setReachLevel(truck, 1);
    }
    if (kept == 0) ResetAll();
    for (int id : kFirstStockOrder) seedInt(StoreKey::BoosterCounter(id), kFirstStock);
    if (kept > 0)
        stove::log(
            "store: \"%s\" did not read as set over a save with progress (%d keys); the "
            "progress is kept, only missing keys are seeded, and the flag is repaired",
            StoreKey::isFirstTimeSet, kept);
    s.setBool(StoreKey::isFirstTimeSet, true);
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching(bool runTitle) {
    stove::Director& director = stove::director();
    // The host owns the window; the engine draws no frame statistics.
    director.setAnimationInterval(1.0f / 60.0f);

    stove::Size frame = director.getFrameSize();
    ScreenFit fit = fitScreen(frame.width, frame.height);
    if (!(frame.width > 0.0f && frame.height > 0.0f))
        stove::log("launch: no usable frame size (%.0f x %.0f), using the design size", frame.width,
                   frame.height);
    director.setLogicalSize(fit.width, fit.height);
    WidthAdjust = fit.widthAdjust;
    HeightAdjust = fit.heightAdjust;

    stove::KeyValueStore& store = stove::store();
    store.setNotSavingListener([] { stove::platform().messageBox("", kNotSavingMessage); });
    // At once on a save opened already; on one the host opens after the first frame, as it opens,
    // before anything the game reads from it.
    store.afterOpen([] {
        stove::KeyValueStore& s = stove::store();
        // No banner is up yet on a fresh launch; the host reports one when it loads.
        s.setFloat(StoreKey::AdScaleRatio, 1.0f);
        s.flush();
        s.setBool(StoreKey::isAdLoaded, false);
        s.flush();

        if (!s.getBool(StoreKey::isFirstTimeSet, false)) seedFirstRun();
        s.flush();
    });

    // A level that is left leads back to the truck selection.
    setMenuSceneFactory(TruckSelection::createScene);
    if (runTitle) director.runWithScene(createTitleScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    stove::director().pause();
    stove::audio().pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    stove::director().resume();
    stove::audio().resumeAll();
}

AppDelegate& startApplication() {
    stove::log("main: starting Curbside Kitchen");
    // The new object exists before the old one goes, as a host that reloads the library expects.
    auto app = std::make_unique<AppDelegate>();
    applicationSlot() = std::move(app);
    return *applicationSlot();
}

AppDelegate* application() {
    return applicationSlot().get();
}
