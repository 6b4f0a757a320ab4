// Shared set-up of the kitchen scenario tests: a headless engine, truck 1 configured in the store
// with the item levels a test asks for, and the first truck's play area with the stand-in level
// controller. Stations are tapped at their places on the design screen, as a player taps them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "content/ItemLevels.h"
#include "harness/harness.h"
#include "kitchen/StandInPlayareaController.h"
#include "kitchen/Truck_1.h"
#include "state/Globals.h"

// Design-screen points that reach each station of truck 1 first in the touch search.
namespace T1Point {
inline constexpr stove::Vec2 Pav{334, 47};
inline constexpr stove::Vec2 Vegetables{506, 50};
inline constexpr stove::Vec2 PavPlate[3] = {{343, 164}, {368, 264}, {388, 352}};
inline constexpr stove::Vec2 PavPan[3] = {{487, 163}, {494, 256}, {502, 343}};
inline constexpr stove::Vec2 Lemon{235, 204};
inline constexpr stove::Vec2 Onion{278, 312};
inline constexpr stove::Vec2 Bun{813, 49};
inline constexpr stove::Vec2 Sausage{661, 46};
inline constexpr stove::Vec2 HotdogPlate[3] = {{795, 157}, {769, 259}, {749, 347}};
inline constexpr stove::Vec2 HotdogPan[3] = {{650, 178}, {644, 275}, {636, 354}};
inline constexpr stove::Vec2 RedSauce{865, 338};
inline constexpr stove::Vec2 YellowSauce{910, 220};
inline constexpr stove::Vec2 RawRice{193, 51};
inline constexpr stove::Vec2 PulavPlate[3] = {{87, 173}, {137, 261}, {181, 341}};
inline constexpr stove::Vec2 Glass[3] = {{1058, 190}, {1014, 274}, {974, 359}};
}  // namespace T1Point

class KitchenTest : public ::testing::Test {
protected:
    // Cooking times of truck 1 with every item at level 1 (base time 5 s).
    static constexpr float kCook = 5.0f;
    static constexpr float kBurn = 14.0f;

    void SetUp() override {
        resetGlobals();
        RunningTruck = 1;
        RunningLevel = 1;
        LevelGoalType = {0, 3};
        LevelGoalValue = {100, 10};
        setupConfig(1);
        // Everything closed unless a test opens it.
        for (int item = 666; item <= 682; ++item) setItemLevel(1, item, -1);
        for (int dish = 701; dish <= 710; ++dish) setItemLevel(1, dish, -1);
    }
    void TearDown() override { resetGlobals(); }

    void open(std::initializer_list<std::pair<int, int>> levels) {
        for (const auto& [item, level] : levels) setItemLevel(1, item, level);
    }
    // Pav bhaji with one pan and one plate.
    void openPavBhaji(int pans = 1, int plates = 1) {
        open({{702, 1}, {668, pans}, {669, plates}, {673, 1}, {674, 1}});
    }
    void openHotdog(int pans = 1, int plates = 1) {
        open({{706, 1}, {670, pans}, {671, plates}, {677, 1}, {678, 1}});
    }

    void start() {
        // The kitchen alone, under the stand-in controller that records what it is handed.
        h.run(Truck_1::createScene(StandInPlayareaController::parts));
        kitchen = h.find<Truck_1>();
        ASSERT_NE(kitchen, nullptr);
        controller = dynamic_cast<StandInPlayareaController*>(kitchen->getController());
        ASSERT_NE(controller, nullptr);
    }

    // One tap, then enough time that the next tap at the same place is not a double tap.
    void tap(stove::Vec2 point) {
        h.tap(point);
        h.advance(0.5f);
    }
    // Two taps a few frames apart at the same place, then time for the dustbin flight.
    void doubleTap(stove::Vec2 point) {
        h.tap(point);
        h.step(3);
        h.tap(point);
        h.advance(0.5f);
    }

    // Taps and reports whether the tap was refused with the no-space sign on `refuser`.
    bool tapRefused(stove::Vec2 point, int refuser) {
        h.tap(point);
        bool sign = station(refuser)->getChildByTag(504) != nullptr;
        h.advance(0.5f);
        return sign;
    }

    ZimoSprite* station(int identity) const { return kitchen->getStation(identity); }
    // Bhaji is on the plate when its overlay is placed.
    static bool isPlacedBhaji(const ZimoSprite* plate) {
        for (stove::Node* child : plate->getChildren())
            if (auto* overlay = dynamic_cast<const ZimoSprite*>(child);
                overlay && child->getTag() == 1010)
                return overlay->getActionStep() == 1;
        return false;
    }
    // Fries vegetables in the first free pan and waits until they are cooked.
    void cookBhaji() {
        tap(T1Point::Vegetables);
        h.advance(kCook);
    }

    harness::Harness h;
    Truck_1* kitchen = nullptr;
    StandInPlayareaController* controller = nullptr;
};
