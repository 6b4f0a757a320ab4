// Shared set-up of the service-floor tests: a headless engine, a recording host and a first-truck
// level with goals and orders chosen by the test, played in the real kitchen. Juice is the dish
// of choice: the machine fills every open glass by itself, so serving is one tap on a glass.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "floor/CustOrderPopup.h"
#include "floor/FloorTags.h"
#include "floor/LevelFail.h"
#include "floor/PATopPanel.h"
#include "floor/SecondChance.h"
#include "harness/harness.h"
#include "harness/recording_host.h"
#include "kitchen/Truck_1.h"
#include "level/PlayareaEntry.h"
#include "scene/scene.h"
#include "screenkit/ZimoSprite.h"
#include "state/Boosters.h"
#include "state/Globals.h"

struct FloorLevel {
    // Level 2 opens no first-time hint, so customers start at once.
    int level = 2;
    std::vector<int> goalType{GoalType::Coins, GoalType::Customers};
    std::vector<int> goalValue{100, 4};
    std::vector<std::vector<int>> orders{{701}};
    // Item level of the juice glasses: how many glasses are open.
    int glasses = 3;
};

class FloorTest : public ::testing::Test {
protected:
    void SetUp() override { host = &h.host(); }

    // Seeds the store and the level's globals and enters the play area; returns once the
    // target screen has gone and the level runs.
    void startLevel(const FloorLevel& lvl, bool skipTargetScreen = true) {
        RunningTruck = 1;
        RunningLevel = lvl.level;
        setReachLevel(1, lvl.level);
        setItemStartAndEnd(1);
        setupConfig(1);
        EveryInit();
        setItemLevel(1, 666, lvl.glasses);
        LevelGoalType = lvl.goalType;
        LevelGoalValue = lvl.goalValue;
        for (auto& o : CustOrderV) o.clear();
        for (size_t i = 0; i < lvl.orders.size(); ++i) CustOrderV[i] = lvl.orders[i];
        h.run(CreatePlayarea(1));
        if (skipTargetScreen) h.advance(4.6f);
    }

    Truck_1* kitchen() const { return h.find<Truck_1>(); }
    PATopPanel* controller() const { return h.find<PATopPanel>(); }

    // Bubbles whose customer has arrived and waits.
    std::vector<CustOrderPopup*> waiting() const {
        std::vector<CustOrderPopup*> out;
        for (int p = 0; p < 4; ++p) {
            CustOrderPopup* b = controller()->getOrderPopup(p);
            if (b->isShown() && !b->isFinished()) out.push_back(b);
        }
        return out;
    }

    // Waits until `n` customers wait at the counter.
    bool waitForCustomers(size_t n, float maxSeconds = 20) {
        return h.advanceUntil([&] { return waiting().size() >= n; }, maxSeconds);
    }

    ZimoSprite* fullGlass() const {
        for (int i = 0; i < 3; ++i) {
            ZimoSprite* g = kitchen()->getStation(Truck_1::JuiceGlass + i);
            if (g && g->isVisible() && g->getOpacity() == 255 &&
                g->getNumberOfRunningActions() == 0)
                return g;
        }
        return nullptr;
    }

    // Waits for a filled glass and taps it, as a player serving a juice does.
    void serveJuice() {
        ASSERT_TRUE(h.advanceUntil([&] { return fullGlass() != nullptr; }, 10));
        h.tapNode(fullGlass());
    }

    bool popupShown(int tag) const { return kitchen() && kitchen()->getChildByTag(tag); }

    // A lost level offers its second chance first. Waits for the offer, lets it pop in and
    // taps its close button, which leads to the level-lost popup.
    bool declineSecondChance(float maxSeconds = 6) {
        if (!h.advanceUntil([&] { return h.find<SecondChance>() != nullptr; }, maxSeconds))
            return false;
        h.advance(1.3f);
        h.tapNode(h.find<SecondChance>()->getCloseButton());
        return h.advanceUntil([&] { return h.find<LevelFail>() != nullptr; }, 1);
    }

    harness::Harness h;
    RecordingHost* host = nullptr;
};
