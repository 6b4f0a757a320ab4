// Shared set-up of the scenario tests of the second and third trucks' kitchens: a headless
// engine, the truck configured in the store with every item closed unless a test opens it, and
// the truck's play area under the stand-in level controller. Stations are tapped where they stand
// on the design screen, as a player taps them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "content/ItemLevels.h"
#include "harness/harness.h"
#include "kitchen/StandInPlayareaController.h"
#include "kitchen/TruckFactory.h"
#include "kitchen/TruckKitchen.h"
#include "state/Globals.h"

// One component put on a holder in an assembly test: whether it is refused, and the holder's
// dish after it.
template <class Put>
struct PutStep {
    Put what;
    bool refused;
    int receipeAfter;
};

template <class Put>
struct Assembly {
    const char* name;
    std::vector<PutStep<Put>> steps;
};

class TruckKitchenTest : public ::testing::Test {
protected:
    void TearDown() override { resetGlobals(); }

    // Truck `truck` with everything closed.
    void useTruck(int truck) {
        resetGlobals();
        RunningTruck = truck;
        RunningLevel = 1;
        LevelGoalType = {0, 3};
        LevelGoalValue = {100, 10};
        setupConfig(truck);
        for (int item = 666; item <= 682; ++item) setItemLevel(truck, item, -1);
        for (int dish = 701; dish <= 714; ++dish) setItemLevel(truck, dish, -1);
    }
    void open(std::initializer_list<std::pair<int, int>> levels) {
        for (const auto& [item, level] : levels) setItemLevel(RunningTruck, item, level);
    }

    void start() {
        h.run(createTruckScene(RunningTruck, StandInPlayareaController::parts));
        kitchen = h.find<TruckKitchen>();
        ASSERT_NE(kitchen, nullptr);
        controller = dynamic_cast<StandInPlayareaController*>(kitchen->getController());
        ASSERT_NE(controller, nullptr);
    }

    ZimoSprite* station(int identity) const { return kitchen->getStation(identity); }
    // Where a station stands on the design screen.
    stove::Vec2 at(int identity) const {
        ZimoSprite* s = station(identity);
        return s->getParent()->convertToWorldSpace(s->getPosition());
    }
    // One tap on a station, then enough time that the next tap there is not a double tap.
    void tap(int identity) {
        h.tap(at(identity));
        h.advance(0.5f);
    }
    void doubleTap(int identity) {
        const stove::Vec2 point = at(identity);
        h.tap(point);
        h.step(3);
        h.tap(point);
        h.advance(0.5f);
    }
    // Taps and reports whether the tap was refused with the no-space sign on `refuser`.
    bool tapRefused(int identity, int refuser) {
        h.tap(at(identity));
        const bool sign = station(refuser)->getChildByTag(KitchenTag::NoSpace) != nullptr;
        h.advance(0.5f);
        return sign;
    }
    // Taps the source that starts `utensil` and waits until the food is cooked.
    void cook(int source, int utensil) {
        tap(source);
        ASSERT_TRUE(h.advanceUntil([&] { return station(utensil)->getIsReady(); }, 60.0f))
            << "station " << utensil << " never finished cooking";
    }

    // Runs the steps on `plate` (`put` puts one component on and says whether it was refused),
    // then serves its dish or, when it holds none, sees the serve refused and throws the
    // plate's content away.
    template <class Put>
    void assemble(int plate, const std::vector<PutStep<Put>>& steps,
                  const std::function<bool(Put)>& put) {
        ZimoSprite* holder = station(plate);
        for (size_t i = 0; i < steps.size(); ++i) {
            const PutStep<Put>& step = steps[i];
            const int before = holder->getActionStep();
            EXPECT_EQ(put(step.what), step.refused) << "step " << i;
            EXPECT_EQ(holder->getActionStep(), step.refused ? before : before + 1) << "step " << i;
            EXPECT_EQ(holder->getReceipe(), step.receipeAfter) << "step " << i;
            EXPECT_EQ(holder->getIsReady(), step.receipeAfter >= 701) << "step " << i;
        }
        const int dish = holder->getReceipe();
        if (dish >= 701) {
            EXPECT_FALSE(tapRefused(plate, plate));
            ASSERT_FALSE(controller->offers.empty());
            EXPECT_EQ(controller->offers.back().receipe, dish);
            EXPECT_TRUE(controller->offers.back().taken);
        } else {
            EXPECT_TRUE(tapRefused(plate, plate));
            doubleTap(plate);
            EXPECT_TRUE(h.played("Dustbin.mp3"));
        }
        EXPECT_EQ(holder->getActionStep(), 0);
        EXPECT_EQ(holder->getReceipe(), -1);
    }
    // Food from a utensil: cooked first unless the utensil still holds some, then moved on;
    // whether the move was refused.
    bool fromUtensil(int source, int utensil) {
        if (!station(utensil)->getIsReady()) cook(source, utensil);
        return tapRefused(utensil, utensil);
    }

    // A component is on a holder when one of its overlays is shown as placed.
    static bool placed(const ZimoSprite* holder, int tag) {
        for (stove::Node* child : holder->getChildren())
            if (auto* overlay = dynamic_cast<const ZimoSprite*>(child);
                overlay && child->getTag() == tag && overlay->getActionStep() == 1)
                return true;
        return false;
    }

    harness::Harness h;
    TruckKitchen* kitchen = nullptr;
    StandInPlayareaController* controller = nullptr;
};
