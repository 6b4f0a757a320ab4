// Truck 1's dishes cooked, assembled, served and thrown away through taps on the play area.
#include <string>
#include <vector>

#include "kitchen_fixture.h"
#include "scene/particle_system.h"
#include "state/Boosters.h"

using stove::Vec2;

namespace {

enum class Put { Bhaji, Pav, Lemon, Onion };
struct PutStep {
    Put what;
    bool refused;
    int receipeAfter;
};
struct PavBhajiOrder {
    const char* name;
    std::vector<PutStep> steps;
};

}  // namespace

class PavBhajiAssembly : public KitchenTest, public ::testing::WithParamInterface<PavBhajiOrder> {};

TEST_P(PavBhajiAssembly, BuildsEveryRecipeInAnyOrderAndServesIt) {
    openPavBhaji();
    open({{675, 1}, {676, 1}});
    start();
    ZimoSprite* plate = station(Truck_1::PavBhajiPlate);

    for (const PutStep& step : GetParam().steps) {
        const int before = plate->getActionStep();
        bool refused = false;
        switch (step.what) {
            case Put::Bhaji:
                cookBhaji();
                refused = tapRefused(T1Point::PavPan[0], Truck_1::PavBhajiPan);
                break;
            case Put::Pav:
                refused = tapRefused(T1Point::Pav, Truck_1::PavSource);
                break;
            case Put::Lemon:
                refused = tapRefused(T1Point::Lemon, Truck_1::LemonSource);
                break;
            case Put::Onion:
                refused = tapRefused(T1Point::Onion, Truck_1::OnionSource);
                break;
        }
        EXPECT_EQ(refused, step.refused) << "step " << static_cast<int>(step.what);
        EXPECT_EQ(plate->getActionStep(), step.refused ? before : before + 1);
        EXPECT_EQ(plate->getReceipe(), step.receipeAfter) << "step " << static_cast<int>(step.what);
        EXPECT_EQ(plate->getIsReady(), step.receipeAfter >= 701);
    }

    // Served: the controller saw the dish where the plate stood, and in the same frame the plate
    // is empty again at its home place.
    const int finished = plate->getReceipe();
    h.tap(T1Point::PavPlate[0]);
    ASSERT_FALSE(controller->offers.empty());
    EXPECT_EQ(controller->offers.back().receipe, finished);
    EXPECT_TRUE(controller->offers.back().taken);
    EXPECT_EQ(controller->offers.back().position, (Vec2{343, 164}));
    EXPECT_EQ(plate->getReceipe(), -1);
    EXPECT_EQ(plate->getActionStep(), 0);
    EXPECT_TRUE(plate->isVisible());
    for (stove::Node* overlay : plate->getChildren()) EXPECT_FALSE(overlay->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Orders, PavBhajiAssembly,
                         ::testing::Values(PavBhajiOrder{"BhajiFirstLemonThenOnion",
                                                         {{Put::Lemon, true, -1},
                                                          {Put::Bhaji, false, -1},
                                                          {Put::Lemon, true, -1},
                                                          {Put::Pav, false, 702},
                                                          {Put::Lemon, false, 703},
                                                          {Put::Lemon, true, 703},
                                                          {Put::Onion, false, 705}}},
                                           PavBhajiOrder{"PavFirstOnionThenLemon",
                                                         {{Put::Pav, false, -1},
                                                          {Put::Pav, true, -1},
                                                          {Put::Onion, true, -1},
                                                          {Put::Bhaji, false, 702},
                                                          {Put::Onion, false, 704},
                                                          {Put::Onion, true, 704},
                                                          {Put::Lemon, false, 705}}},
                                           PavBhajiOrder{"BhajiFirstOnionOnly",
                                                         {{Put::Bhaji, false, -1},
                                                          {Put::Pav, false, 702},
                                                          {Put::Onion, false, 704}}},
                                           PavBhajiOrder{"PavFirstLemonThenOnion",
                                                         {{Put::Pav, false, -1},
                                                          {Put::Bhaji, false, 702},
                                                          {Put::Lemon, false, 703},
                                                          {Put::Onion, false, 705}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitchenTest, HotdogNeedsTheBunFirst) {
    openHotdog();
    open({{680, 1}});
    start();
    ZimoSprite* plate = station(Truck_1::HotdogPlate);
    ZimoSprite* pan = station(Truck_1::HotdogPan);

    tap(T1Point::Sausage);
    EXPECT_TRUE(pan->getIsBusy());
    EXPECT_TRUE(h.played("FrySound.mp3"));
    h.advance(kCook);
    ASSERT_TRUE(pan->getIsReady());

    // No bun on the plate: the sausage stays in the pan, and no sauce goes on an empty plate.
    EXPECT_TRUE(tapRefused(T1Point::HotdogPan[0], Truck_1::HotdogPan));
    EXPECT_TRUE(pan->getIsReady());
    EXPECT_EQ(plate->getActionStep(), 0);
    EXPECT_TRUE(tapRefused(T1Point::YellowSauce, Truck_1::YellowSauce));

    EXPECT_FALSE(tapRefused(T1Point::Bun, Truck_1::BunSource));
    EXPECT_EQ(plate->getActionStep(), 1);
    EXPECT_EQ(plate->getReceipe(), -1);
    // One bun to a plate.
    EXPECT_TRUE(tapRefused(T1Point::Bun, Truck_1::BunSource));
    EXPECT_EQ(plate->getActionStep(), 1);

    EXPECT_FALSE(tapRefused(T1Point::HotdogPan[0], Truck_1::HotdogPan));
    EXPECT_EQ(plate->getReceipe(), 706);
    EXPECT_FALSE(pan->getIsReady());
    EXPECT_FALSE(pan->getIsBusy());
    EXPECT_TRUE(h.played("CommnPut.mp3"));

    EXPECT_FALSE(tapRefused(T1Point::YellowSauce, Truck_1::YellowSauce));
    EXPECT_EQ(plate->getReceipe(), 708);
    // The red sauce is not open yet: not even shown, and its place takes no tap.
    EXPECT_FALSE(station(Truck_1::RedSauce)->isVisible());
    const int taps = h.playCount("Tap Button SFX.mp3");
    tap(T1Point::RedSauce);
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), taps);
    EXPECT_EQ(plate->getReceipe(), 708);
}

// ---- A ready pan with no plate for it, burning, and the dustbin ---------------------------------

struct BurnCase {
    const char* name;
    int specialGoal;  // third goal of the level, 0 for none
    size_t reportsWhenBurnt;
    size_t reportsAfterDustbin;
};

class BurntPan : public KitchenTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(BurntPan, KeepsItsFoodBurnsAndIsThrownAwayByADoubleTap) {
    if (GetParam().specialGoal != 0) LevelGoalType = {0, 3, GetParam().specialGoal};
    openPavBhaji(1, 1);
    start();
    ZimoSprite* pan = station(Truck_1::PavBhajiPan);
    ZimoSprite* plate = station(Truck_1::PavBhajiPlate);

    cookBhaji();
    tap(T1Point::PavPan[0]);
    ASSERT_TRUE(isPlacedBhaji(plate));
    cookBhaji();
    ASSERT_TRUE(pan->getIsReady());

    // The only plate already holds bhaji: the pan keeps its food, which burns in time.
    EXPECT_TRUE(tapRefused(T1Point::PavPan[0], Truck_1::PavBhajiPan));
    EXPECT_TRUE(pan->getIsReady());
    EXPECT_FALSE(pan->getIsBurn());
    EXPECT_EQ(controller->specialTargetFails.size(), 0u);

    h.advance(kBurn);
    EXPECT_TRUE(pan->getIsBurn());
    EXPECT_EQ(h.playCount("BurnFood.mp3"), 1);
    auto* smoke = dynamic_cast<stove::ParticleSystem*>(pan->getChildByTag(506));
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isActive());
    EXPECT_EQ(controller->specialTargetFails.size(), GetParam().reportsWhenBurnt);

    // A single tap does not throw burnt food away.
    EXPECT_TRUE(tapRefused(T1Point::PavPan[0], Truck_1::PavBhajiPan));
    EXPECT_TRUE(pan->getIsBurn());

    doubleTap(T1Point::PavPan[0]);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), 1);
    EXPECT_FALSE(pan->getIsBurn());
    EXPECT_FALSE(pan->getIsReady());
    EXPECT_TRUE(pan->isVisible());
    EXPECT_EQ(pan->getPosition(), (Vec2{487, 163}));
    EXPECT_FLOAT_EQ(pan->getScale(), 1.0f);
    EXPECT_FALSE(smoke->isActive());
    EXPECT_EQ(controller->specialTargetFails.size(), GetParam().reportsAfterDustbin);
    // The plate is not touched by the pan's trip to the dustbin.
    EXPECT_TRUE(isPlacedBhaji(plate));

    // The empty pan cooks again.
    cookBhaji();
    EXPECT_TRUE(pan->getIsReady());
}

INSTANTIATE_TEST_SUITE_P(Rules, BurntPan,
                         ::testing::Values(BurnCase{"NoRule", 0, 0, 0},
                                           BurnCase{"DoNotBurn", 7, 1, 1},
                                           BurnCase{"DoNotUseTheDustbin", 6, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Cooking times: boosters and the tutorial --------------------------------------------------

struct CookCase {
    const char* name;
    bool instaCook;
    bool burnProof;
    bool hint;
    float readyAfter;
    bool burns;
};

class CookingTime : public KitchenTest, public ::testing::WithParamInterface<CookCase> {};

TEST_P(CookingTime, PanIsReadyOnTimeAndBurnsOnlyWhenAllowed) {
    const CookCase& c = GetParam();
    if (c.instaCook) EnableBooster(701);
    if (c.burnProof) EnableBooster(705);
    openPavBhaji(1, 1);
    start();
    if (c.hint) {
        // A tutorial step that points at the vegetables.
        isHintAvailble = true;
        HintIdentity = Truck_1::VegetableSource;
    }
    ZimoSprite* pan = station(Truck_1::PavBhajiPan);
    ZimoSprite* back = kitchen->getProgressBack(Truck_1::PavBhajiPan);
    ASSERT_NE(back, nullptr);

    h.tap(T1Point::Vegetables);
    if (c.readyAfter > 0.2f) {
        // The indicator pops in while the food cooks.
        h.advance(0.15f);
        EXPECT_FLOAT_EQ(back->getScale(), 1.0f);
        h.advance(c.readyAfter - 0.35f);
        EXPECT_FALSE(pan->getIsReady());
        EXPECT_TRUE(pan->getIsBusy());
    }
    h.advance(0.25f);
    EXPECT_TRUE(pan->getIsReady());
    EXPECT_FALSE(pan->getIsBusy());
    EXPECT_EQ(h.played("FoodDone.mp3"), c.burns);
    // Without burning the indicator closes as soon as the food is done.
    if (!c.burns) {
        EXPECT_FLOAT_EQ(back->getScale(), 0.0f);
    }

    h.advance(kBurn + 1.0f);
    EXPECT_EQ(pan->getIsBurn(), c.burns);
    EXPECT_EQ(h.played("BurnFood.mp3"), c.burns);
    EXPECT_FLOAT_EQ(back->getScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CookingTime,
    ::testing::Values(CookCase{"Normal", false, false, false, 5.0f, true},
                      CookCase{"InstaCook", true, false, false, 0.1f, true},
                      CookCase{"BurnProof", false, true, false, 5.0f, false},
                      CookCase{"InstaCookAndBurnProof", true, true, false, 0.1f, false},
                      CookCase{"TutorialHalvesAndNeverBurns", false, false, true, 2.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitchenTest, TutorialStepLetsOnlyItsStationTakeTaps) {
    openPavBhaji(1, 1);
    start();
    isHintAvailble = true;
    HintIdentity = Truck_1::VegetableSource;
    tap(T1Point::Pav);
    EXPECT_EQ(station(Truck_1::PavBhajiPlate)->getActionStep(), 0);
    tap(T1Point::Vegetables);
    EXPECT_TRUE(station(Truck_1::PavBhajiPan)->getIsBusy());
    // A watch step: nothing at all takes a tap, the pan being watched included.
    HintIdentity = -1;
    h.advance(kCook);
    EXPECT_FALSE(tapRefused(T1Point::PavPan[0], Truck_1::PavBhajiPan));
    EXPECT_TRUE(station(Truck_1::PavBhajiPan)->getIsReady());
}

// ---- Juice and pulav: machines that fill every open holder
// ---------------------------------------

TEST_F(KitchenTest, JuiceBatchFillsEveryEmptyOpenGlass) {
    open({{701, 1}, {667, 1}, {666, 3}});
    start();
    ZimoSprite* machine = station(Truck_1::JuiceMachine);
    ZimoSprite* glass[3] = {station(26), station(27), station(28)};

    // The first batch starts with the level; glasses are hidden until they hold juice.
    EXPECT_TRUE(machine->getIsBusy());
    EXPECT_EQ(h.playCount("DrinkPour.mp3"), 1);
    for (ZimoSprite* g : glass) EXPECT_FALSE(g->isVisible());

    h.advance(kCook + 0.1f);
    EXPECT_FALSE(machine->getIsBusy());
    for (ZimoSprite* g : glass) {
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(g->getReceipe(), 701);
    }
    h.advance(0.3f);

    // A served glass is hidden and the machine pours again; a glass served during that batch
    // is filled by it too, and the glass that was never served is left as it is.
    tap(T1Point::Glass[0]);
    EXPECT_FALSE(glass[0]->isVisible());
    EXPECT_TRUE(machine->getIsBusy());
    tap(T1Point::Glass[1]);
    EXPECT_FALSE(glass[1]->isVisible());
    EXPECT_EQ(controller->servedReceipes(), (std::vector<int>{701, 701}));
    EXPECT_TRUE(machine->getIsBusy());

    ASSERT_TRUE(h.advanceUntil([&] { return !machine->getIsBusy(); }, kCook));
    EXPECT_EQ(h.playCount("DrinkPour.mp3"), 2);
    for (ZimoSprite* g : glass) {
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(g->getReceipe(), 701);
    }
    EXPECT_GT(glass[0]->getNumberOfRunningActions(), 0);  // jumping into place
    EXPECT_GT(glass[1]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(glass[2]->getNumberOfRunningActions(), 0);

    // A full glass is never thrown away: a double tap serves it.
    h.advance(0.5f);
    doubleTap(T1Point::Glass[2]);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), 0);
    EXPECT_EQ(controller->servedReceipes().size(), 3u);
}

TEST_F(KitchenTest, InstaCookPoursTheFirstJuiceAtOnce) {
    EnableBooster(701);
    open({{701, 1}, {667, 1}, {666, 1}});
    start();
    h.advance(0.2f);
    EXPECT_EQ(station(Truck_1::JuiceGlass)->getReceipe(), 701);
    EXPECT_TRUE(station(Truck_1::JuiceGlass)->isVisible());
}

TEST_F(KitchenTest, PulavBoilRefreshesEveryPlate) {
    open({{710, 1}, {672, 1}, {681, 1}, {682, 3}});
    start();
    ZimoSprite* pot = station(Truck_1::PulavPot);
    ZimoSprite* plate[3] = {station(22), station(23), station(24)};
    for (ZimoSprite* p : plate) EXPECT_TRUE(p->isVisible());

    tap(T1Point::RawRice);
    EXPECT_TRUE(pot->getIsBusy());
    // More rice while it boils is ignored, without a sign.
    EXPECT_FALSE(tapRefused(T1Point::RawRice, Truck_1::RawRiceSource));
    EXPECT_EQ(h.playCount("RiceBoilSound.mp3"), 1);

    h.advance(kCook - 1.0f + 0.1f);
    EXPECT_FALSE(pot->getIsBusy());
    for (ZimoSprite* p : plate) EXPECT_EQ(p->getReceipe(), 710);

    tap(T1Point::PulavPlate[0]);
    EXPECT_EQ(plate[0]->getReceipe(), -1);
    EXPECT_TRUE(plate[0]->isVisible());

    // The next boil fills the served plate and refreshes the others without animating them.
    h.tap(T1Point::RawRice);
    h.advance(kCook + 0.03f);
    EXPECT_FALSE(pot->getIsBusy());
    for (ZimoSprite* p : plate) EXPECT_EQ(p->getReceipe(), 710);
    auto servingOf = [](ZimoSprite* p) { return p->getChildByTag(1020); };
    EXPECT_GT(servingOf(plate[0])->getNumberOfRunningActions(), 0);
    EXPECT_EQ(servingOf(plate[1])->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(servingOf(plate[1])->getScale(), 1.0f);

    // A full pulav plate is never thrown away: a double tap serves it.
    h.advance(0.5f);
    doubleTap(T1Point::PulavPlate[1]);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), 0);
    EXPECT_EQ(controller->servedReceipes(), (std::vector<int>{710, 710}));
}

// ---- Locked stations and closed families -------------------------------------------------------

TEST_F(KitchenTest, LockedSlotNeverTakesATapEvenWhenShown) {
    openPavBhaji(2, 1);
    start();
    ZimoSprite* pans[3] = {station(5), station(6), station(7)};
    EXPECT_TRUE(pans[0]->isVisible());
    EXPECT_TRUE(pans[1]->isVisible());
    EXPECT_EQ(pans[1]->getOpacity(), 255);
    EXPECT_FALSE(pans[2]->isVisible());
    EXPECT_EQ(pans[2]->getOpacity(), 254);
    // Lemon and onion are not open: hidden and locked as well.
    EXPECT_FALSE(station(Truck_1::LemonSource)->isVisible());
    EXPECT_EQ(station(Truck_1::LemonSource)->getOpacity(), 254);

    pans[2]->setVisible(true);
    tap(T1Point::Vegetables);
    tap(T1Point::Vegetables);
    EXPECT_TRUE(pans[0]->getIsBusy());
    EXPECT_TRUE(pans[1]->getIsBusy());
    // Both open pans busy: the locked one is not used.
    EXPECT_TRUE(tapRefused(T1Point::Vegetables, Truck_1::VegetableSource));
    EXPECT_FALSE(pans[2]->getIsBusy());

    const int taps = h.playCount("Tap Button SFX.mp3");
    EXPECT_FALSE(tapRefused(T1Point::PavPan[2], 7));
    station(Truck_1::LemonSource)->setVisible(true);
    tap(T1Point::Lemon);
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), taps);
}

TEST_F(KitchenTest, ClosedFamilyIsNotBuiltAndTheOthersWork) {
    openHotdog();
    start();
    for (int id : {0, 1, 2, 5, 8, 9, 20, 21, 22, 25, 26}) EXPECT_EQ(station(id), nullptr) << id;
    EXPECT_EQ(kitchen->getTouchLists().size(), 1u);
    tap(T1Point::Bun);
    tap(T1Point::Sausage);
    h.advance(kCook);
    tap(T1Point::HotdogPan[0]);
    EXPECT_EQ(station(Truck_1::HotdogPlate)->getReceipe(), 706);
}

// ---- Holders
// -------------------------------------------------------------------------------------

TEST_F(KitchenTest, HolderTapsServeRefuseAndThrowAway) {
    openPavBhaji(1, 2);
    open({{675, 1}});
    start();
    ZimoSprite* plate = station(Truck_1::PavBhajiPlate);

    // An empty plate: a single tap offers it (nobody takes it), a double tap never throws it away.
    EXPECT_TRUE(tapRefused(T1Point::PavPlate[0], Truck_1::PavBhajiPlate));
    doubleTap(T1Point::PavPlate[0]);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), 0);

    // A finished dish that nobody wants stays on its plate.
    tap(T1Point::Pav);
    cookBhaji();
    tap(T1Point::PavPan[0]);
    ASSERT_EQ(plate->getReceipe(), 702);
    controller->wants = [](int) { return false; };
    EXPECT_TRUE(tapRefused(T1Point::PavPlate[0], Truck_1::PavBhajiPlate));
    EXPECT_EQ(plate->getReceipe(), 702);

    // A double tap throws it away; the plate flies to the dustbin and comes back empty.
    h.tap(T1Point::PavPlate[0]);
    h.step(2);
    h.tap(T1Point::PavPlate[0]);
    h.advance(0.1f);
    EXPECT_NE(plate->getPosition(), (Vec2{343, 164}));
    // In flight it is neither offered again nor thrown away twice.
    const size_t offers = controller->offers.size();
    h.tapNode(plate);
    h.step(2);
    h.tapNode(plate);
    // Nor does anything land on it: the lemon has no other plate with pav and bhaji to go to.
    h.tap(T1Point::Lemon);
    EXPECT_NE(station(Truck_1::LemonSource)->getChildByTag(504), nullptr);
    h.advance(0.4f);
    EXPECT_EQ(controller->offers.size(), offers);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), 1);
    EXPECT_EQ(plate->getPosition(), (Vec2{343, 164}));
    EXPECT_FLOAT_EQ(plate->getScale(), 1.0f);
    EXPECT_TRUE(plate->isVisible());
    EXPECT_EQ(plate->getActionStep(), 0);
    EXPECT_EQ(plate->getReceipe(), -1);
    EXPECT_EQ(plate->getLocalZOrder(), 9);
}
