// What every truck's kitchen shares, seen through the first truck: the play scene, progress
// slots, double taps and the one-time unlock effect.
#include <string>

#include "kitchen_fixture.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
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
