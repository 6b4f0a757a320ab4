// The upgrade shelf and its confirmation, reached from a level's start screen by taps: paying for
// an upgrade, the fully upgraded and locked items, the coin alert, the benefit rows, the
// first-time hand and the banner. And what an upgrade changes in the kitchen.
#include <gtest/gtest.h>

#include <string>

#include "commit_cut.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "floor_fixture.h"
#include "menus/StartScreen.h"
#include "menus/TruckSelection.h"
#include "menus/UITopPanel.h"
#include "menus/UpgradeConfirm.h"
#include "menus/UpgradePopup.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "shops/AlertMessage.h"
#include "shops/CoinShop.h"
#include "shops/MenuKit.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

namespace {

constexpr int kJuiceGlass = 666;
constexpr int kJuiceMachine = 667;
constexpr int kPavbhajiPan = 668;
constexpr int kPulavPlate = 682;

void setCoins(int n) {
    DECCoin(getCoin());
    INCCoin(n);
}

}  // namespace

// The shelf is reached from the menus; the levels played around it are the floor's.
class UpgradeTest : public FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        // As the first launch leaves the store: every truck open at its first level.
        for (int t = 1; t <= 3; ++t) setReachLevel(t, 1);
    }

    // The start screen of `level` of `truck`, as the level map opens it, then its upgrade button.
    UpgradePopup* openShelf(int truck = 1, int level = 1) {
        h.run(TruckSelection::createScene());
        h.advance(1.0f);
        RunningTruck = truck;
        RunningLevel = level;
        UITopPanel* bar = h.find<UITopPanel>();
        if (!bar || !bar->PopupOpen(MenuTag::Start)) return nullptr;
        h.advance(1.5f);
        StartScreen* start = h.find<StartScreen>();
        if (!start) return nullptr;
        h.tapNode(start->getUpgradeButton());
        h.advance(0.4f);
        return h.find<UpgradePopup>();
    }
    const UpgradePopup::Place* placeOf(UpgradePopup* shelf, int item) const {
        for (const auto& p : shelf->getPlaces())
            if (p.item == item) return &p;
        return nullptr;
    }
    // Taps an item's price button and waits for its confirmation to pop in.
    UpgradeConfirm* confirmFor(UpgradePopup* shelf, int item) {
        h.tapNode(placeOf(shelf, item)->price);
        h.advance(0.8f);
        return h.find<UpgradeConfirm>();
    }
    // Pays for one level of `item` on the open shelf, through its confirmation.
    void buyLevel(UpgradePopup* shelf, int item) {
        setCoins(getItemUpgradeCoin(1, item));
        UpgradeConfirm* confirm = confirmFor(shelf, item);
        ASSERT_NE(confirm, nullptr);
        h.tapNode(confirm->getUpgradeButton());
        h.advance(2.0f);
    }
};

TEST_F(UpgradeTest, PayingExactlyThePriceRaisesTheLevelAndTheNextPrice) {
    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    const int price = getItemUpgradeCoin(1, kJuiceMachine);
    setCoins(price);
    UpgradeConfirm* confirm = confirmFor(shelf, kJuiceMachine);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getPriceLabel()->getString(), std::to_string(price));

    h.tapNode(confirm->getUpgradeButton());
    // The coins, the level and the next price change together at the tap; the shelf shows the
    // new price 1.2 s later.
    EXPECT_EQ(getCoin(), 0);
    EXPECT_EQ(getItemLevel(1, kJuiceMachine), 2);
    const int next = getItemUpgradeCoin(1, kJuiceMachine);
    EXPECT_EQ(placeOf(shelf, kJuiceMachine)->priceLabel->getString(), std::to_string(price));
    h.advance(1.3f);
    EXPECT_GE(next, static_cast<int>(price * 1.4));
    EXPECT_LE(next, static_cast<int>(price * 1.8));
    EXPECT_EQ(h.find<UpgradeConfirm>(), nullptr);
    EXPECT_EQ(placeOf(shelf, kJuiceMachine)->priceLabel->getString(), std::to_string(next));
    EXPECT_EQ(shelf->getCoinLabel()->getString(), "0");
}

TEST_F(UpgradeTest, ALevelThreeItemRaisedToFourShowsTheStarAndSaysSoOnTheNextTap) {
    setupConfig(1);
    setItemLevel(1, kJuiceGlass, 3);
    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    setCoins(getItemUpgradeCoin(1, kJuiceGlass) + 10);
    UpgradeConfirm* confirm = confirmFor(shelf, kJuiceGlass);
    ASSERT_NE(confirm, nullptr);
    h.tapNode(confirm->getUpgradeButton());
    h.advance(2.0f);
    EXPECT_EQ(getItemLevel(1, kJuiceGlass), 4);
    const UpgradePopup::Place* p = placeOf(shelf, kJuiceGlass);
    EXPECT_EQ(p->sprite->getOpacity(), 254);
    EXPECT_FALSE(p->priceLabel->isVisible());
    EXPECT_FALSE(p->coin->isVisible());

    h.tapNode(p->sprite);
    EXPECT_EQ(h.find<UpgradeConfirm>(), nullptr);
    ASSERT_NE(h.find<AlertMessage>(), nullptr);
    EXPECT_EQ(h.find<AlertMessage>()->getMessage()->getString(), "Fully Upgraded.");
    EXPECT_EQ(getItemLevel(1, kJuiceGlass), 4);
}

TEST_F(UpgradeTest, ALockedItemTellsTheLevelThatOpensIt) {
    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    // Every item of the truck has its place, the pulav plate (opened at level 16) among them.
    EXPECT_EQ(shelf->getPlaces().size(), 17u);
    const UpgradePopup::Place* p = placeOf(shelf, kPulavPlate);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprite->getOpacity(), 253);
    EXPECT_FALSE(p->price->isVisible());
    h.tapNode(p->sprite);
    ASSERT_NE(h.find<AlertMessage>(), nullptr);
    EXPECT_EQ(h.find<AlertMessage>()->getMessage()->getString(),
              "Pulav Plate Unlock At Level " + std::to_string(getItemUnlockLevel(1, kPulavPlate)));
}

TEST_F(UpgradeTest, TooFewCoinsRaiseTheCoinAlertThatLeadsToTheCoinShop) {
    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    const int price = getItemUpgradeCoin(1, kJuiceMachine);
    setCoins(price - 1);
    UpgradeConfirm* confirm = confirmFor(shelf, kJuiceMachine);
    ASSERT_NE(confirm, nullptr);
    h.tapNode(confirm->getUpgradeButton());
    AlertMessage* alert = h.find<AlertMessage>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getMessage()->getString(), "You don't have enough coin to upgrade!");
    h.advance(1.5f);
    EXPECT_EQ(getCoin(), price - 1);
    EXPECT_EQ(getItemLevel(1, kJuiceMachine), 1);
    h.tapNode(alert->getOkButton());
    EXPECT_TRUE(h.advanceUntil([&] { return h.find<CoinShop>() != nullptr; }, 2));
}

TEST_F(UpgradeTest, BenefitRowsFollowTheNextLevel) {
    // The pan's next level brings extra space and faster cooking; the glass at level 3 brings
    // only more coins.
    setupConfig(1);
    setItemLevel(1, kJuiceGlass, 3);
    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    UpgradeConfirm* two = confirmFor(shelf, kPavbhajiPan);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->getBenefitRows(), 2);
    EXPECT_EQ(two->getBenefitText(0)->getString(), "Extra Space");
    EXPECT_EQ(two->getBenefitText(1)->getString(), "Increase Cooking Speed");
    EXPECT_FLOAT_EQ(two->getBenefitText(0)->getPositionY() - two->getBenefitText(1)->getPositionY(),
                    52);
    h.tapNode(two->getCloseButton());
    h.advance(1.0f);
    ASSERT_EQ(h.find<UpgradeConfirm>(), nullptr);

    UpgradeConfirm* one = confirmFor(shelf, kJuiceGlass);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->getBenefitRows(), 1);
    EXPECT_EQ(one->getBenefitText(0)->getString(), "Increase Coins");
}

TEST_F(UpgradeTest, FirstOpeningOfEachTruckPointsAtItsFirstPlaceOnce) {
    UpgradePopup* shelf = openShelf(2);
    ASSERT_NE(shelf, nullptr);
    EXPECT_NE(shelf->getChildByName(kHandName), nullptr);
    EXPECT_TRUE(readBool(StoreKey::IsHandShow_UpgradePopup2));
    EXPECT_FALSE(readBool(StoreKey::IsHandShow_UpgradePopup1));
    h.tapNode(shelf->getCloseButton());
    h.advance(1.0f);
    shelf = openShelf(2);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getChildByName(kHandName), nullptr);
}

TEST_F(UpgradeTest, TheBannerStaysHiddenWhileTheShelfIsOpen) {
    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    host->showBanner();
    h.step(1);
    EXPECT_FALSE(host->bannerShown());
    h.tapNode(shelf->getCloseButton());
    h.advance(0.1f);
    EXPECT_FALSE(host->bannerShown());
    h.advance(0.2f);
    EXPECT_TRUE(host->bannerShown());
    h.advance(0.5f);
    EXPECT_EQ(h.find<UpgradePopup>(), nullptr);
    EXPECT_NE(h.find<StartScreen>(), nullptr);
}

namespace {

// What a player meets in truck 1's kitchen: places, pay and times, measured by playing.
struct KitchenFigures {
    int glasses = 0;
    int pans = 0;
    int juiceCoins = 0;
    float cookSeconds = 0;
    float burnSeconds = 0;
};

// A place of the kitchen that is open to the player (a closed one is kept at opacity 254; an
// empty glass may be hidden until the machine fills it).
int openPlace(const ZimoSprite* s) {
    return s && s->getOpacity() == 255 ? 1 : 0;
}

}  // namespace

TEST_F(UpgradeTest, UpgradesBoughtOnTheShelfChangeWhatTheKitchenGivesAndTakes) {
    setupConfig(1);
    setItemLevel(1, 702, 1);
    // The same level, played the same way before and after the upgrades.
    auto play = [&] {
        KitchenFigures f;
        startLevel({.orders = {{701}, {701}}, .glasses = getItemLevel(1, kJuiceGlass)});
        for (int i = 0; i < 3; ++i) {
            f.glasses += openPlace(kitchen()->getStation(Truck_1::JuiceGlass + i));
            f.pans += openPlace(kitchen()->getStation(Truck_1::PavBhajiPan + i));
        }
        EXPECT_TRUE(waitForCustomers(1));
        CustOrderPopup* bubble = waiting()[0];
        serveJuice();
        f.juiceCoins = bubble->getCustCoin();

        // Bhaji on the first pan: the time it takes to cook, then the time it waits until it
        // burns (no plate takes it).
        ZimoSprite* pan = kitchen()->getStation(Truck_1::PavBhajiPan);
        h.tapNode(kitchen()->getStation(Truck_1::VegetableSource));
        int frames = 0;
        while (!pan->getIsReady() && frames < 60 * 30) h.step(1), ++frames;
        f.cookSeconds = frames / 60.0f;
        frames = 0;
        while (!pan->getIsBurn() && frames < 60 * 30) h.step(1), ++frames;
        f.burnSeconds = frames / 60.0f;
        return f;
    };
    const KitchenFigures before = play();

    UpgradePopup* shelf = openShelf();
    ASSERT_NE(shelf, nullptr);
    // Glasses to level 3 (two more places, more coins), the pan to level 4 (faster cooking,
    // more places, longer before it burns).
    for (int item : {kJuiceGlass, kJuiceGlass, kPavbhajiPan, kPavbhajiPan, kPavbhajiPan})
        buyLevel(shelf, item);
    ASSERT_EQ(getItemLevel(1, kJuiceGlass), 3);
    ASSERT_EQ(getItemLevel(1, kPavbhajiPan), 4);
    const KitchenFigures after = play();

    EXPECT_EQ(before.glasses, 1);
    EXPECT_EQ(after.glasses, 3);
    EXPECT_EQ(before.pans, 1);
    EXPECT_GT(after.pans, before.pans);
    EXPECT_EQ(before.juiceCoins, 5);
    EXPECT_EQ(after.juiceCoins, 7);
    EXPECT_NEAR(before.cookSeconds, 5, 0.1);
    EXPECT_NEAR(after.cookSeconds, 3, 0.1);
    EXPECT_NEAR(before.burnSeconds, 14, 0.1);
    EXPECT_NEAR(after.burnSeconds, 16, 0.1);
}

// An upgrade is one step of the save: a game killed before any commit it makes, or quit during
// the 1.2 s the shelf takes to show it, has either kept the coins and the level and price as they
// were, or spent exactly the price on exactly one level and the next price.
TEST_F(UpgradeTest, AKillOrAQuitAtAnyMomentOfAnUpgradeLeavesItWholeOrUndone) {
    struct Item {
        int coins, level, price;
    };
    auto owned = [] {
        return Item{getCoin(), getItemLevel(1, kJuiceMachine), getItemUpgradeCoin(1, kJuiceMachine)};
    };
    CommitCut cut(h);
    // A kill before the nth commit after the tap (0: none), `after` seconds later.
    auto upgrade = [&](int n, float after) {
        UpgradePopup* shelf = openShelf();
        EXPECT_NE(shelf, nullptr);
        if (!shelf) return Item{};
        setItemLevel(1, kJuiceMachine, 1);
        setItemUpgradeCoin(1, kJuiceMachine, 300);
        setCoins(300);
        UpgradeConfirm* confirm = confirmFor(shelf, kJuiceMachine);
        EXPECT_NE(confirm, nullptr);
        if (!confirm) return Item{};
        cut.arm(n);
        h.tapNode(confirm->getUpgradeButton());
        h.advance(after);
        return owned();
    };
    const Item whole = upgrade(0, 2.0f);
    const int commits = cut.commits();
    ASSERT_EQ(whole.coins, 0);
    ASSERT_EQ(whole.level, 2);
    ASSERT_GE(whole.price, 420);
    ASSERT_GE(commits, 1);
    struct Moment {
        int commit;
        float after;
    };
    std::vector<Moment> moments;
    for (int n = 1; n <= commits; ++n) moments.push_back({n, 2.0f});
    // Quitting (or being killed in the background) while the shelf has not shown it yet.
    for (float t : {0.0f, 0.6f, 1.1f}) moments.push_back({0, t});
    for (const Moment& m : moments) {
        SCOPED_TRACE("killed before commit " + std::to_string(m.commit) + ", " +
                     std::to_string(m.after) + " s after the tap");
        upgrade(m.commit, m.after);
        cut.crash();
        const Item left = owned();
        const bool undone = left.coins == 300 && left.level == 1 && left.price == 300;
        const bool done = left.coins == 0 && left.level == 2 && left.price >= 420 &&
                          left.price <= 540;
        EXPECT_TRUE(undone || done) << "coins " << left.coins << ", level " << left.level
                                    << ", next price " << left.price;
    }
}
