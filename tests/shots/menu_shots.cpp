// Headless screenshots of the menu screens, reached as a player reaches them: the desktop host is
// booted for real (SDL renderer, offscreen) on a fresh store, and mouse taps are put into its
// event queue at the screen points of the buttons a player would press. One run makes one
// picture:
//
//     menu_shots NAME OUT.png STORE.db [WxH]
//
// WxH is the window's size in pixels (1136x640, the design size, unless given).
// NAME is one of: trucks, level_map (truck 1 with reach level 21), start_three_goals (the first
// level of truck 1 with three goals), coin_shop, diamond_shop, energy_shop (two energy spent, so
// the countdown runs), booster_shop, settings, upgrade_shelf (truck 1's shelf from the start screen
// of level 1), upgrade_confirm (the pavbhaji pan's confirmation, with two benefit rows); and for a
// look: first_map (a fresh store's map), energy_alert (Play with no energy).
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "desktop_app.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/StartScreen.h"
#include "menus/TruckSelection.h"
#include "menus/UITopPanel.h"
#include "menus/UpgradeConfirm.h"
#include "menus/UpgradePopup.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sdl/sdl_device.h"
#include "state/Wallet.h"
#include "ui/button.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

template <class T>
T* findIn(stove::Node* node) {
    if (!node) return nullptr;
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (stove::Node* child : node->getChildren())
        if (T* t = findIn<T>(child)) return t;
    return nullptr;
}

template <class T>
T* find() {
    return findIn<T>(stove::director().getRunningScene());
}

class Player {
public:
    explicit Player(desktop::DesktopApp& app) : app_(app) {}

    void wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5) && !app_.quitRequested(); ++i)
            app_.frame(kStep);
    }
    // Waits until `done` holds (at most `seconds`); false if it never did.
    bool waitUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            app_.frame(kStep);
        }
        return done();
    }
    // A mouse click on the centre of the node's box on screen.
    bool tap(const stove::Node* node) {
        if (!node || !node->getParent()) return false;
        stove::Rect box = node->getBoundingBox();
        stove::Vec2 world = node->getParent()->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        // Window pixels are logical points scaled to the window, with y downwards.
        stove::Size frame = stove::director().getFrameSize();
        stove::Size logical = stove::director().getWinSize();
        float scale = frame.width / logical.width;
        int x = static_cast<int>(world.x * scale + 0.5f);
        int y = static_cast<int>(frame.height - world.y * scale + 0.5f);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            app_.frame(kStep);
        }
        return true;
    }

private:
    desktop::DesktopApp& app_;
};

// Title -> Play -> the truck selection, settled.
bool toTrucks(Player& p) {
    if (!p.waitUntil([] { return find<MainScreen>() != nullptr; }, 2)) return false;
    // Play takes taps while it is still sliding in.
    p.wait(1.2);
    if (!p.tap(find<MainScreen>()->getPlayButton())) return false;
    if (!p.waitUntil([] { return find<TruckSelection>() != nullptr; }, 3)) return false;
    p.wait(1.0);
    return true;
}

// The truck selection -> truck 1's level map, settled.
bool toLevelMap(Player& p) {
    if (!toTrucks(p) || !p.tap(find<TruckSelection>()->getTruck(1))) return false;
    if (!p.waitUntil([] { return find<LevelScreen>() != nullptr; }, 2)) return false;
    p.wait(1.0);
    return true;
}

int firstThreeGoalLevel() {
    for (int level = 1; level <= 50; ++level)
        if (getGoal(1, level).size() >= 3) return level;
    return 0;
}

bool walk(const std::string& name, Player& p) {
    if (name == "trucks") return toTrucks(p);
    if (name == "level_map") {
        setReachLevel(1, 21);
        return toLevelMap(p);
    }
    if (name == "first_map") return toLevelMap(p);
    if (name == "map_reach_6") {
        setReachLevel(1, 6);
        return toLevelMap(p);
    }
    if (name == "energy_alert") {
        DECEnergy(getEnergy());
        if (!toLevelMap(p) || !p.tap(find<LevelScreen>()->getBox(1))) return false;
        if (!p.waitUntil([] { return find<StartScreen>() != nullptr; }, 2)) return false;
        p.wait(1.5);
        if (!p.tap(find<StartScreen>()->getPlayButton())) return false;
        p.wait(1.0);
        return true;
    }
    if (name == "start_three_goals") {
        int level = firstThreeGoalLevel();
        if (level == 0) return false;
        setReachLevel(1, level);
        if (!toLevelMap(p) || !p.tap(find<LevelScreen>()->getBox(level))) return false;
        if (!p.waitUntil([] { return find<StartScreen>() != nullptr; }, 2)) return false;
        p.wait(1.5);
        return true;
    }
    if (name == "upgrade_shelf" || name == "upgrade_confirm") {
        if (!toLevelMap(p) || !p.tap(find<LevelScreen>()->getBox(1))) return false;
        if (!p.waitUntil([] { return find<StartScreen>() != nullptr; }, 2)) return false;
        p.wait(2.0);
        if (!p.tap(find<StartScreen>()->getUpgradeButton())) return false;
        if (!p.waitUntil([] { return find<UpgradePopup>() != nullptr; }, 2)) return false;
        p.wait(1.0);
        if (name == "upgrade_shelf") return true;
        constexpr int kPavbhajiPan = 668;
        for (const auto& place : find<UpgradePopup>()->getPlaces())
            if (place.item == kPavbhajiPan && !p.tap(place.price)) return false;
        if (!p.waitUntil([] { return find<UpgradeConfirm>() != nullptr; }, 2)) return false;
        p.wait(1.0);
        return find<UpgradeConfirm>()->getBenefitRows() == 2;
    }
    const int panels[] = {0, 1, 2};
    const char* shops[] = {"coin_shop", "diamond_shop", "energy_shop"};
    for (int i : panels) {
        if (name != shops[i]) continue;
        if (i == 2) DECEnergy(2);
        if (!toTrucks(p) || !p.tap(find<TruckSelection>()->getTopPanel()->getPanel(i)))
            return false;
        p.wait(1.3);
        return true;
    }
    if (name == "booster_shop" || name == "settings") {
        if (!toTrucks(p)) return false;
        UITopPanel* bar = find<TruckSelection>()->getTopPanel();
        if (!p.tap(name == "settings" ? bar->getSettingsButton() : bar->getBoosterButton()))
            return false;
        p.wait(1.3);
        return true;
    }
    std::fprintf(stderr, "menu_shots: no screen called %s\n", name.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: menu_shots NAME OUT.png STORE.db [WxH]\n");
        return 2;
    }
    std::string name = argv[1];
    desktop::HostOptions options;
    options.headless = true;
    options.storePath = argv[3];
    options.seed = 1;
    // The picture is taken when the walk has reached its screen, not at a time.
    options.screenshotPath = argv[2];
    options.screenshotAfter = 1e9;
    if (argc == 5 &&
        std::sscanf(argv[4], "%dx%d", &options.windowWidth, &options.windowHeight) != 2) {
        std::fprintf(stderr, "menu_shots: the window size is WxH, as in 1386x640\n");
        return 2;
    }
    auto app = std::make_unique<desktop::DesktopApp>(options);
    std::string error;
    if (!app->boot(&error)) {
        std::fprintf(stderr, "menu_shots: %s\n", error.c_str());
        return 1;
    }
    Player player(*app);
    if (!walk(name, player)) {
        std::fprintf(stderr, "menu_shots: could not reach %s\n", name.c_str());
        return 1;
    }
    // One more frame, drawn and saved by the host as its screenshot.
    app->shootNextFrame();
    app->frame(kStep);
    if (!app->screenshotTaken() || app->exitCode() != 0) {
        std::fprintf(stderr, "menu_shots: cannot save %s\n", argv[2]);
        return 1;
    }
    std::printf("menu_shots: %s\n", argv[2]);
    return 0;
}
