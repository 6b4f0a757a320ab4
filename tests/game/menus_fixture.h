// A launched game standing on the truck selection, and the walks a player takes from there: a
// wallet panel or a top-bar button to its popup, a truck to its level map, a level box to its
// start screen. Every step is a tap and then the time the next screen needs to take taps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/AppDelegate.h"
#include "harness/harness.h"
#include "harness/recording_host.h"
#include "menus/LevelScreen.h"
#include "menus/StartScreen.h"
#include "menus/TruckSelection.h"
#include "menus/UITopPanel.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "services/key_value_store.h"
#include "shops/AlertMessage.h"
#include "state/Globals.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

class MenusTest : public ::testing::Test {
protected:
    // The wallet panels of the top bar.
    enum Panel { kCoins = 0, kDiamonds = 1, kEnergy = 2 };

    void SetUp() override {
        startApplication().applicationDidFinishLaunching();
        h.step();
    }

    // A new truck selection, as the title's play button makes it; settled.
    TruckSelection* openTrucks() {
        h.run(TruckSelection::createScene());
        h.advance(1.1f);
        return h.find<TruckSelection>();
    }
    UITopPanel* bar() { return h.find<UITopPanel>(); }

    // Taps and waits until the popup's entry lock has run out.
    template <class T>
    T* tapAndWait(const stove::Node* node, float settle) {
        h.tapNode(node);
        T* found = nullptr;
        h.advanceUntil([&] { return (found = h.find<T>()) != nullptr; }, 1.5f);
        if (found) h.advance(settle);
        return found;
    }
    // The truck selection -> truck `truck`'s map, which takes taps.
    LevelScreen* openMap(int truck = 1) {
        TruckSelection* trucks = h.find<TruckSelection>();
        if (!trucks) trucks = openTrucks();
        for (int page = counter; page < truck; ++page) {
            h.tapNode(trucks->getNextArrow());
            h.advance(0.8f);
        }
        return tapAndWait<LevelScreen>(trucks->getTruck(truck), 0.6f);
    }
    // The map -> level `level`'s start screen, which takes taps.
    StartScreen* openStart(int level, int truck = 1) {
        LevelScreen* map = openMap(truck);
        if (!map) return nullptr;
        return tapAndWait<StartScreen>(map->getBox(level), 1.4f);
    }

    // The alert on screen and its OK tapped once it takes taps; true when the alert was there.
    bool confirmAlert(const std::string& message) {
        auto* alert = h.find<AlertMessage>();
        if (!alert) return false;
        EXPECT_EQ(alert->getMessage()->getString(), message);
        h.advance(0.35f);
        h.tapNode(alert->getOkButton());
        h.advance(0.45f);
        return true;
    }

    void setWallet(int coins, int diamonds, int energy) {
        h.store().setInt(StoreKey::GameCoin, coins);
        h.store().setInt(StoreKey::GameDiamond, diamonds);
        h.store().setInt(StoreKey::GameEnergy, energy);
    }
    int videos() { return h.host().count(RecordingHost::Call::RewardedVideo); }

    harness::Harness h;
};
