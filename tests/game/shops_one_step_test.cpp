// What the shops sell is one step of the save: a game killed before any of the commits that a
// purchase or a reward makes leaves the wallet and the stock as they were before the tap or as
// they are after it, never the diamonds gone and nothing received, nor a reward's proof used up
// and the reward unpaid. Each case is played through taps once to count its commits, then again
// with the game killed before each one of them in turn.
#include <functional>
#include <string>

#include "app/NativeBridge.h"
#include "commit_cut.h"
#include "menus_fixture.h"
#include "shops/BoosterPurchase.h"
#include "shops/CoinShop.h"
#include "shops/EnergyShop.h"
#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

// What the player owns that a case moves: what is paid and what is got for it.
struct Owned {
    int paid = 0;  // diamonds, or a reward's stored proof (the video's flag)
    int got = 0;   // boosters, energy or coins
};

struct OneStep {
    const char* name;
    // Opens the shop and does everything before the step (taps, a video watched).
    std::function<Node*()> open;
    std::function<Owned()> owned;
    // Before and after the step: the only two states a kill may leave.
    Owned before, after;
    // Time the step takes after its tap (a reward's credit lands 0.7 s after its flag is seen).
    float settle;
};

}  // namespace

TEST_F(MenusTest, AKillAtAnyCommitLeavesThePurchaseOrRewardWholeOrUndone) {
    auto booster = [] { return getBoosterCounter(705); };
    const OneStep cases[] = {
        {"two boosters bought for 100 diamonds",
         [this]() -> Node* {
             setWallet(100, 250, 5);
             h.store().setInt(StoreKey::BoosterCounter(705), 4);
             openTrucks();
             auto* shop = tapAndWait<BoosterPurchase>(bar()->getBoosterButton(), 0.5f);
             return shop ? shop->getDiamondButton(1) : nullptr;
         },
         [&] { return Owned{getDiamond(), booster()}; },
         {250, 4},
         {150, 6},
         0.6f},
        {"a full energy meter bought for 100 diamonds",
         [this]() -> Node* {
             setWallet(100, 250, 3);
             SaveTimeGlobal(kEnergyTimer);
             openTrucks();
             auto* shop = tapAndWait<EnergyShop>(bar()->getPanel(kEnergy), 1.0f);
             return shop ? shop->getDiamondButton() : nullptr;
         },
         [] { return Owned{getDiamond(), getEnergy()}; },
         {250, 3},
         {150, 10},
         2.0f},
        {"a coin video's 100 coins",
         [this]() -> Node* {
             setWallet(100, 20, 5);
             openTrucks();
             auto* shop = tapAndWait<VideoRewardShop>(bar()->getPanel(kCoins), 0.8f);
             if (!shop) return nullptr;
             h.tapNode(shop->getVideoButton());
             h.advance(1.0f);
             // Watched to the end: the flag is stored before the step, which starts when the
             // shop sees it on its next frame.
             Native::VideoDone();
             return shop->getVideoButton();
         },
         [] { return Owned{readBool(StoreKey::CoinShop) ? 1 : 0, getCoin()}; },
         {1, 100},
         {0, 200},
         1.0f},
        {"a booster video's booster",
         [this]() -> Node* {
             setWallet(100, 20, 5);
             h.store().setInt(StoreKey::BoosterCounter(705), 4);
             openTrucks();
             auto* shop = tapAndWait<BoosterPurchase>(bar()->getBoosterButton(), 0.5f);
             if (!shop) return nullptr;
             h.tapNode(shop->getVideoButton(1));
             h.advance(1.0f);
             Native::VideoDone();
             return shop->getCloseButton();
         },
         [&] { return Owned{readBool(StoreKey::BoosterVideo) ? 1 : 0, booster()}; },
         {1, 4},
         {0, 5},
         1.0f},
    };
    CommitCut cut(h);
    for (const OneStep& c : cases) {
        SCOPED_TRACE(c.name);
        // Once whole, to count the step's commits (and to see that it does what it should).
        Node* target = c.open();
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(c.owned().paid, c.before.paid);
        ASSERT_EQ(c.owned().got, c.before.got);
        cut.arm(0);
        // A purchase is a tap; a reward's step starts by itself once its flag is stored.
        const bool tapped = std::string(c.name).find("bought") != std::string::npos;
        if (tapped) h.tapNode(target);
        h.advance(c.settle);
        const int commits = cut.commits();
        EXPECT_EQ(c.owned().paid, c.after.paid);
        EXPECT_EQ(c.owned().got, c.after.got);
        ASSERT_GE(commits, 1);

        for (int n = 1; n <= commits; ++n) {
            SCOPED_TRACE("killed before commit " + std::to_string(n) + " of " +
                         std::to_string(commits));
            target = c.open();
            ASSERT_NE(target, nullptr);
            cut.arm(n);
            if (tapped) h.tapNode(target);
            h.advance(c.settle);
            cut.crash();
            const Owned left = c.owned();
            const bool undone = left.paid == c.before.paid && left.got == c.before.got;
            const bool whole = left.paid == c.after.paid && left.got == c.after.got;
            EXPECT_TRUE(undone || whole)
                << "paid " << left.paid << " and got " << left.got << "; before the step "
                << c.before.paid << "/" << c.before.got << ", after it " << c.after.paid << "/"
                << c.after.got;
        }
        h.host().clear();
    }
}
