/*
 * Exercises both directions between the game and its host: outgoing calls land in the recorder,
 * and video results come in through Native::VideoDone and Native::VideoFail. A reward passes
 * through the store: VideoAd saves the name of the requested flag, VideoDone raises the flag of
 * that name, and the screen lowers it when it pays. The last tests check the analytics texts for
 * won and lost levels, which are built from global level variables that must be set before each
 * call.
 */
#include <utility>
#include <vector>

#include "bridge/CommonClass.h"
#include "floor/LevelAnalytics.h"
#include "app/NativeBridge.h"
#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"
#include "state_test_support.h"

namespace {

// Keeps each message box as a title and text pair instead of showing it, so a test can check what
// the player would have been told.
class RecordingPlatform : public stove::Platform {
public:
    void messageBox(const std::string& title, const std::string& message) override {
        boxes.emplace_back(title, message);
    }
    std::vector<std::pair<std::string, std::string>> boxes;
};

// What a screen that offered a video does every frame: pay once when its flag is up.
bool collectReward(const char* flag) {
    if (!readBool(flag)) return false;
    // The flag is lowered before true is returned, so a second call finds nothing to pay, even
    // after a restart.
    saveBool(flag, false);
    return true;
}

class BridgeTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        auto p = std::make_unique<RecordingPlatform>();
        // The raw pointer has to be taken before the move below empties p. It does not own the
        // object and must not be used once TearDown has replaced the platform.
        platform = p.get();
        stove::setPlatform(std::move(p));
    }
    void TearDown() override {
        stove::setPlatform(nullptr);
        StateTest::TearDown();
    }
    RecordingPlatform* platform = nullptr;
};

using Call = RecordingHost::Call;

}  // namespace

TEST_F(BridgeTest, CallsReachTheHost) {
    CommonClass::ShowBannerAd();
    CommonClass::HideBannerAd();
    CommonClass::FullAd();
    CommonClass::FireBaseEventsCall("LevelSuccess_T1_L30");
    CommonClass::ExitPopup();
    CommonClass::Vibrate(250);
    CommonClass::CancelVibrate();
    const std::vector<Call> expected = {Call::ShowBanner,   Call::HideBanner, Call::Interstitial,
                                        Call::Analytics,    Call::ExitPopup,  Call::Vibrate,
                                        Call::CancelVibrate};
    // Stops the test on a wrong count, because the loop and the fixed positions 3 and 5 below
    // index into the recorded calls.
    ASSERT_EQ(recorder->calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(recorder->calls()[i].call, expected[i]);
    EXPECT_EQ(recorder->calls()[3].text, "LevelSuccess_T1_L30");
    EXPECT_EQ(recorder->calls()[5].value, 250);

    // Without a host every call is a no-op.
    setHost(nullptr);
    CommonClass::VideoAd(StoreKey::CoinShop);
    CommonClass::ShowBannerAd();
}

TEST_F(BridgeTest, RewardSurvivesARestartAndIsPaidOnce) {
    CommonClass::VideoAd(StoreKey::EnergyShopVideo);
    EXPECT_EQ(recorder->count(Call::RewardedVideo), 1);
    EXPECT_EQ(readString(StoreKey::VideoAds), "EnergyShopVideo");
    EXPECT_FALSE(collectReward(StoreKey::EnergyShopVideo)) << "nothing before the video ends";

    Native::VideoDone();
    killAndRestart();  // The process ends before the shop's next frame.
    EXPECT_TRUE(collectReward(StoreKey::EnergyShopVideo));
    EXPECT_FALSE(collectReward(StoreKey::EnergyShopVideo));
    killAndRestart();
    EXPECT_FALSE(collectReward(StoreKey::EnergyShopVideo)) << "paying cleared it on disk too";
    EXPECT_EQ(readString(StoreKey::VideoAds), "EnergyShopVideo") << "kept until the next request";
}

// There is one stored name, so the second request overwrites the first and the finished video can
// only raise the DiamondSHOP flag.
TEST_F(BridgeTest, OnlyTheLatestRequestIsPaid) {
    CommonClass::VideoAd(StoreKey::CoinShop);
    CommonClass::VideoAd(StoreKey::DiamondSHOP);
    Native::VideoDone();
    EXPECT_FALSE(readBool(StoreKey::CoinShop));
    EXPECT_TRUE(readBool(StoreKey::DiamondSHOP));
}

TEST_F(BridgeTest, AFailedVideoTellsThePlayerAndPaysNothing) {
    CommonClass::VideoAd(StoreKey::SecondChanceVideo);
    Native::VideoFail();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].first, "");
    EXPECT_EQ(platform->boxes[0].second, "Video Ads not available!");
    for (const char* flag : StoreKey::RewardFlags) EXPECT_FALSE(readBool(flag)) << flag;
}

TEST_F(BridgeTest, AVideoDoneNamingNoRewardChangesNothing) {
    saveInt(StoreKey::GameCoin, 250);
    // GameCoin is a real key but not a reward: raising it like a flag would overwrite the 250
    // coins. The spelling coinshop shows that names must match exactly, including case.
    for (const char* stored : {"", "GameCoin", "coinshop"}) {
        SCOPED_TRACE(stored);
        saveString(StoreKey::VideoAds, stored);
        Native::VideoDone();
        EXPECT_EQ(getCoin(), 250);
        for (const char* flag : StoreKey::RewardFlags) EXPECT_FALSE(readBool(flag)) << flag;
    }
    // Checks that the unknown names were not created as new keys either.
    EXPECT_FALSE(stove::store().has(""));
    EXPECT_FALSE(stove::store().has("coinshop"));
}

TEST_F(BridgeTest, LevelSuccessEventsForLevels30To50Only) {
    struct Case {
        int truck, level, goalType;
        std::vector<std::string> expected;
    };
    saveInt(StoreKey::GameCoin, 1500);
    saveInt(StoreKey::GameDiamond, 85);
    // Levels 30, 40 and 50 report, while 29 and 41 send nothing. Goal type 0 adds the target and
    // the coins earned, so 500 and 620 end the name with Coin500_620; types 1 and 2 add nothing.
    // Level 50 sends a second event with the stored 1500 coins and 85 diamonds.
    const Case cases[] = {
        {1, 40, 0, {"LevelSuccess_T1_L40_Coin500_620"}},
        {1, 41, 0, {}},
        {2, 30, 1, {"LevelSuccess_T2_L30"}},
        {3, 50, 2, {"LevelSuccess_T3_L50", "FinalTotalCoin_C1500_D85"}},
        {3, 50, 0, {"LevelSuccess_T3_L50_Coin500_620", "FinalTotalCoin_C1500_D85"}},
        {2, 29, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T" << c.truck << " L" << c.level);
        recorder->clear();
        RunningTruck = c.truck;
        RunningLevel = c.level;
        LevelGoalType = {c.goalType, 3};
        LevelGoalValue = {500, 12};
        sendLevelSuccessEvents(620);
        EXPECT_EQ(recorder->analytics(), c.expected);
    }
}

// Losses are counted by level number alone: level 7 lost in truck 1 and then in truck 2 makes two,
// and the report names the truck of the second loss. The fourth loss reports again. Goal types 0,
// 1 and 2 appear as Coin, Like and Dish.
TEST_F(BridgeTest, EverySecondLossOfALevelNumberIsReportedAcrossTrucks) {
    LevelGoalValue = {300, 20};
    auto lose = [](int truck, int level, int goalType) {
        RunningTruck = truck;
        RunningLevel = level;
        LevelGoalType = {goalType, 3};
        countLevelFail(80);
    };
    lose(1, 7, 0);
    EXPECT_TRUE(recorder->analytics().empty());
    lose(2, 7, 0);
    EXPECT_EQ(recorder->analytics(), std::vector<std::string>{"LevelFail_T2_L7_Coin300_80"});
    lose(3, 7, 1);
    lose(1, 8, 1);
    EXPECT_EQ(recorder->analytics().size(), 1u) << "a third loss and another level send nothing";
    lose(3, 7, 1);
    lose(1, 8, 2);
    EXPECT_EQ(recorder->analytics(),
              (std::vector<std::string>{"LevelFail_T2_L7_Coin300_80", "LevelFail_T3_L7_Like300_80",
                                        "LevelFail_T1_L8_Dish300_80"}));

    // The counts live in the process only, and a level number off the table is ignored.
    resetGlobals();
    lose(1, 7, 0);
    // Level 500 is lost twice because a single loss is never reported, so one call could not show
    // that the number is ignored.
    lose(1, 500, 0);
    lose(1, -1, 0);
    lose(1, 500, 0);
    EXPECT_EQ(recorder->analytics().size(), 3u);
}
