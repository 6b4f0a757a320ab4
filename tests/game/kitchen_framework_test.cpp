// What every truck's kitchen shares, seen through the first truck: the play scene, progress
// slots, double taps and the one-time unlock effect.
#include <string>

#include "kitchen_fixture.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "state/Boosters.h"
#include "state/SavedState.h"

using stove::Vec2;

TEST_F(KitchenTest, PlaySceneSitsAtTheScreenFitOffsets) {
    WidthAdjust = 100.0f;
    HeightAdjust = 20.0f;
    openPavBhaji();
    start();

    EXPECT_EQ(kitchen->getPosition(), (Vec2{100, 20}));
    stove::Node* controllerNode = kitchen->getChildByTag(855);
    ASSERT_NE(controllerNode, nullptr);
    EXPECT_EQ(controllerNode->getLocalZOrder(), 9);
    EXPECT_EQ(kitchen->getPlayLayer()->getLocalZOrder(), 10);
    EXPECT_EQ(kitchen->getPlayLayer()->getParent(), kitchen);

    // A player on this wider screen taps the vegetables where they are drawn.
    tap(T1Point::Vegetables);
    EXPECT_FALSE(station(Truck_1::PavBhajiPan)->getIsBusy());
    tap(T1Point::Vegetables + Vec2{100, 20});
    EXPECT_TRUE(station(Truck_1::PavBhajiPan)->getIsBusy());
}

TEST_F(KitchenTest, ProgressSlotsWaitOffScreenExceptAtTimedStations) {
    openPavBhaji();
    start();
    for (int identity = 0; identity < 29; ++identity) {
        ZimoSprite* back = kitchen->getProgressBack(identity);
        ASSERT_NE(back, nullptr) << identity;
        EXPECT_FLOAT_EQ(back->getScale(), 0.0f);
        EXPECT_EQ(back->getLocalZOrder(), 50);
    }
    EXPECT_EQ(kitchen->getProgressBack(29), nullptr);
    EXPECT_EQ(kitchen->getProgressBack(5)->getPosition(), (Vec2{442, 145}));
    EXPECT_EQ(kitchen->getProgressBack(25)->getPosition(), (Vec2{1093, 125}));
    EXPECT_EQ(kitchen->getProgressBack(2)->getPosition(), (Vec2{100000, 100000}));

    // Cooking fills the pan's indicator; the burn window swaps in the burn fill and cap.
    tap(T1Point::Vegetables);
    h.advance(2.0f);
    stove::ProgressTimer* fill = kitchen->getProgressFill(Truck_1::PavBhajiPan);
    // Filling over 4.9 s after the 0.1 s pop-in; 2.4 s of it have passed.
    EXPECT_NEAR(fill->getPercentage(), 100.0f * 2.4f / 4.9f, 2.0f);
    h.advance(kCook - 2.5f + 7.0f);
    EXPECT_TRUE(station(Truck_1::PavBhajiPan)->getIsReady());
    EXPECT_EQ(fill->getSprite()->getTextureName(), "ProgressBurn.png");
    EXPECT_NEAR(fill->getPercentage(), 50.0f, 3.0f);
}

struct DoubleTapCase {
    const char* name;
    Vec2 second;  // offset of the second touch from the first
    float gap;    // seconds between the two taps
    bool thrownAway;
};

class DoubleTap : public KitchenTest, public ::testing::WithParamInterface<DoubleTapCase> {};

TEST_P(DoubleTap, OnlyTwoCloseQuickTouchesThrowAPartialDishAway) {
    openPavBhaji();
    start();
    tap(T1Point::Pav);
    ZimoSprite* plate = station(Truck_1::PavBhajiPlate);
    ASSERT_EQ(plate->getActionStep(), 1);

    h.tap(T1Point::PavPlate[0]);
    h.advance(GetParam().gap);
    h.tap(T1Point::PavPlate[0] + GetParam().second);
    h.advance(0.5f);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), GetParam().thrownAway ? 1 : 0);
    EXPECT_EQ(plate->getActionStep(), GetParam().thrownAway ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, DoubleTap,
    ::testing::Values(DoubleTapCase{"SamePlaceQuickly", {0, 0}, 0.1f, true},
                      DoubleTapCase{"JustUnderFiftyApart", {49, 0}, 0.1f, true},
                      DoubleTapCase{"FiftyOneApart", {-51, 0}, 0.1f, false},
                      DoubleTapCase{"SecondTouchTooLate", {0, 0}, 0.45f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitchenTest, DoubleTapOnAReadyPanMovesTheFoodLikeASingleTap) {
    openPavBhaji();
    start();
    cookBhaji();
    doubleTap(T1Point::PavPan[0]);
    EXPECT_EQ(h.playCount("Dustbin.mp3"), 0);
    EXPECT_TRUE(isPlacedBhaji(station(Truck_1::PavBhajiPlate)));
    EXPECT_FALSE(station(Truck_1::PavBhajiPan)->getIsReady());
}

TEST_F(KitchenTest, UnlockEffectPlaysOncePerIdentityForGood) {
    openPavBhaji();
    open({{675, 1}});
    start();
    ZimoSprite* lemon = station(Truck_1::LemonSource);
    h.advance(0.35f);
    EXPECT_GT(lemon->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(readBool("ItemUnlockEffect8"));
    // Stations that are not open get no effect.
    EXPECT_FALSE(readBool("ItemUnlockEffect9"));
    // Grows, holds and shrinks back over 0.8 s, then sparkles.
    h.advance(0.8f);
    EXPECT_FLOAT_EQ(lemon->getScale(), 1.0f);
    auto sparkles = [&] {
        for (stove::Node* child : station(Truck_1::LemonSource)->getChildren())
            if (dynamic_cast<stove::ParticleSystem*>(child)) return true;
        return false;
    };
    EXPECT_TRUE(sparkles());

    // The next level's kitchen, in this truck or another, leaves identity 8 still.
    start();
    lemon = station(Truck_1::LemonSource);
    h.advance(1.0f);
    EXPECT_EQ(lemon->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(sparkles());
}

namespace {
void pauseTree(stove::Node* node, bool pause) {
    if (pause)
        node->pause();
    else
        node->resume();
    for (stove::Node* child : node->getChildren()) pauseTree(child, pause);
}
}  // namespace

TEST_F(KitchenTest, PausingTheKitchenTreeFreezesCookingAndPouring) {
    openPavBhaji();
    open({{701, 1}, {667, 1}, {666, 1}});
    start();
    tap(T1Point::Vegetables);
    // What the level does when it pauses: every node of the kitchen, depth first.
    pauseTree(kitchen, true);
    h.advance(30.0f);
    EXPECT_TRUE(station(Truck_1::PavBhajiPan)->getIsBusy());
    EXPECT_TRUE(station(Truck_1::JuiceMachine)->getIsBusy());
    pauseTree(kitchen, false);
    h.advance(kCook);
    EXPECT_TRUE(station(Truck_1::PavBhajiPan)->getIsReady());
    EXPECT_FALSE(station(Truck_1::PavBhajiPan)->getIsBurn());
    EXPECT_EQ(station(Truck_1::JuiceGlass)->getReceipe(), 701);
}

TEST_F(KitchenTest, HideAllNoSpaceHidesEverySignInTheKitchen) {
    openPavBhaji();
    start();
    h.tap(T1Point::PavPlate[0]);
    h.tap({568, 600});  // the sky: keeps the next tap a single one
    h.tap(T1Point::PavPan[0]);
    ZimoSprite* signs[] = {
        static_cast<ZimoSprite*>(station(Truck_1::PavBhajiPlate)->getChildByTag(504)),
        static_cast<ZimoSprite*>(station(Truck_1::PavBhajiPan)->getChildByTag(504))};
    for (ZimoSprite* sign : signs) {
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(sign->isVisible());
    }
    HideAllNoSpace(kitchen);
    for (ZimoSprite* sign : signs) EXPECT_FALSE(sign->isVisible());
}

TEST_F(KitchenTest, LeavingThePlayAreaStopsTheStationLoops) {
    openPavBhaji();
    open({{701, 1}, {667, 1}, {666, 1}});
    start();
    tap(T1Point::Vegetables);
    std::vector<int> loops;
    for (const stove::AudioCall& call : h.audio().calls())
        if (call.kind == stove::AudioCall::Kind::Play && call.loop) loops.push_back(call.handle);
    ASSERT_EQ(loops.size(), 2u);  // the pan's frying and the juice machine's pouring
    for (int handle : loops) EXPECT_TRUE(h.audio().isPlaying(handle));

    h.run(stove::Scene::create());
    for (int handle : loops) EXPECT_FALSE(h.audio().isPlaying(handle));
}

// The ring is the food's clock: below full in every frame before the food is ready, full in the
// frame it becomes ready, then the burn ring (or nothing) from the next frame on. A tap made on
// seeing the full ring always finds the food ready.
struct RingCase {
    const char* name;
    bool burnProof;
    bool juice;  // the juice machine (never burns) instead of a pan
};

class CookingRing : public KitchenTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(CookingRing, IsFullExactlyInTheFrameTheFoodBecomesReady) {
    const RingCase& c = GetParam();
    openPavBhaji();
    open({{701, 1}, {667, 1}, {666, 1}});
    if (c.burnProof) EnableBooster(705);
    start();
    const int identity = c.juice ? Truck_1::JuiceMachine : Truck_1::PavBhajiPan;
    ZimoSprite* station_ = station(identity);
    // The juice machine starts by itself with the level; the pan when vegetables go in.
    if (!c.juice) h.tap(T1Point::Vegetables);
    stove::ProgressTimer* fill = kitchen->getProgressFill(identity);
    ZimoSprite* back = kitchen->getProgressBack(identity);
    auto ready = [&] { return c.juice ? !station_->getIsBusy() : station_->getIsReady(); };

    int frames = 0;
    while (!ready() && frames < 600) {
        EXPECT_LT(fill->getPercentage(), 100.0f) << "frame " << frames;
        h.step(1);
        ++frames;
    }
    ASSERT_TRUE(ready());
    EXPECT_NEAR(frames / 60.0f, kCook, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(fill->getPercentage(), 100.0f) << "the ready frame shows the full ring";
    EXPECT_EQ(fill->getSprite()->getTextureName(), "ProgressRunning.png");
    EXPECT_FLOAT_EQ(back->getScale(), 1.0f);

    h.step(1);
    const bool burns = !c.burnProof && !c.juice;
    if (burns) {
        EXPECT_EQ(fill->getSprite()->getTextureName(), "ProgressBurn.png");
        EXPECT_LT(fill->getPercentage(), 1.0f);
        EXPECT_EQ(h.playCount("FoodDone.mp3"), 1);
    } else {
        EXPECT_FLOAT_EQ(back->getScale(), 0.0f) << "closed";
        EXPECT_EQ(h.playCount("FoodDone.mp3"), 0);
        h.advance(2.0f);
        EXPECT_EQ(h.playCount("BurnFood.mp3"), 0) << "a closed indicator never burns";
    }
    if (!c.juice) {
        // The player taps on seeing the full ring: the bhaji goes onto the plate.
        EXPECT_FALSE(tapRefused(T1Point::PavPan[0], Truck_1::PavBhajiPan));
        EXPECT_TRUE(isPlacedBhaji(station(Truck_1::PavBhajiPlate)));
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, CookingRing,
                         ::testing::Values(RingCase{"PanThatBurns", false, false},
                                           RingCase{"PanUnderBurnProof", true, false},
                                           RingCase{"JuiceMachine", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
