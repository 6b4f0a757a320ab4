// The shops, the alert and settings, through taps: every reward paid once when its video's flag
// is seen and never for a failed video, diamond purchases refused with the diamond alert when
// diamonds are short, the energy shop's countdown, the alert's lock and follow-ups, the volume
// slider and the three fixed links.
#include <cmath>

#include "app/NativeBridge.h"
#include "menus/SettingPopup.h"
#include "menus_fixture.h"
#include "scene/progress_timer.h"
#include "shops/BoosterPurchase.h"
#include "shops/CoinShop.h"
#include "shops/DiamondShop.h"
#include "shops/EnergyShop.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "ui/scroll_view.h"
#include "ui/slider.h"

using namespace stove;

namespace {

// What a shop's video pays, read off the wallet or the stock.
struct VideoOffer {
    const char* name;
    // A plain function pointer is enough because the booster entry's lambda captures nothing; one
    // that captured would not convert.
    int (*amount)();
    int reward;
    // Wallet rewards land with their flying icons 0.7 s after the flag is seen; a booster at once.
    bool flies;
};

}  // namespace

// A finger that moves the list and comes to rest before it lifts, so the list does not coast on.
void slowDrag(harness::Harness& h, Vec2 from, Vec2 to) {
    h.touchDown(from);
    // One move per frame in steps of 5%: i = 1 is a twentieth of the way and i = 20 lands exactly
    // on `to`.
    for (int i = 1; i <= 20; ++i) {
        h.touchMove(from.lerp(to, float(i) / 20));
        h.step();
    }
    h.advance(0.3f);
    h.touchUp(to);
    h.advance(0.5f);
}

// Each offer is run in its own shop: one failed video, then a completed one, with the amount
// sampled on both sides of the landing time.
TEST_F(MenusTest, EveryShopPaysItsVideoRewardOnceAndNothingForAFailedVideo) {
    const VideoOffer offers[] = {
        {"coins", getCoin, 100, true},
        {"diamonds", getDiamond, 50, true},
        {"energy", getEnergy, 1, true},
        {"booster", [] { return getBoosterCounter(701); }, 1, false},
    };
    for (const VideoOffer& offer : offers) {
        SCOPED_TRACE(offer.name);
        // Energy 5 leaves room below the full 10, and the timer saved afresh keeps a regenerated
        // point from being mistaken for the reward.
        setWallet(100, 20, 5);
        SaveTimeGlobal(kEnergyTimer);
        openTrucks();
        Node* video = nullptr;
        Node* close = nullptr;
        std::string name = offer.name;
        if (name == "booster") {
            auto* shop = tapAndWait<BoosterPurchase>(bar()->getBoosterButton(), 0.5f);
            ASSERT_NE(shop, nullptr);
            // The row must match the booster that `amount` reads: row 2 goes with 701.
            video = shop->getVideoButton(2);
            close = shop->getCloseButton();
        } else if (name == "energy") {
            auto* shop = tapAndWait<EnergyShop>(bar()->getPanel(kEnergy), 1.0f);
            ASSERT_NE(shop, nullptr);
            video = shop->getVideoButton();
            close = shop->getCloseButton();
        } else {
            auto* shop = tapAndWait<VideoRewardShop>(
                bar()->getPanel(name == "coins" ? kCoins : kDiamonds), 0.8f);
            ASSERT_NE(shop, nullptr);
            video = shop->getVideoButton();
            close = shop->getCloseButton();
        }
        // Read once the shop is open, so that the checks measure only what the videos below
        // change.
        int before = offer.amount();
        h.tapNode(video);
        EXPECT_EQ(videos(), 1);
        Native::VideoFail();
        h.advance(2.0f);
        EXPECT_EQ(offer.amount(), before) << "a failed video pays nothing";

        // The same shop must accept another tap after the failure, without being reopened.
        h.tapNode(video);
        EXPECT_EQ(videos(), 2);
        h.advance(1.0f);
        Native::VideoDone();
        // The two waits straddle the 0.7 s landing. Coins still read 100 at 0.6 s and 200 at 0.8
        // s, while a booster is already counted at the first check.
        h.advance(0.6f);
        EXPECT_EQ(offer.amount(), offer.flies ? before : before + offer.reward);
        h.advance(0.2f);
        EXPECT_EQ(offer.amount(), before + offer.reward);
        // Locked while the payment lands: a close tap now is lost.
        h.tapNode(close);
        // Longer than a popup's 0.55 s close, so a close tap that had been accepted would have
        // removed the shop by now.
        h.advance(0.7f);
        EXPECT_NE(h.find<PopupLayer>(), nullptr);
        // Many more frames pass with the shop open; a flag left set would be paid again here.
        h.advance(3.0f);
        EXPECT_EQ(offer.amount(), before + offer.reward) << "paid once";
        // Every offer expects exactly one and then two videos, so the host's record must not carry
        // over.
        h.host().clear();
    }
}

TEST_F(MenusTest, DiamondPurchasesAreRefusedWithTheDiamondAlertWhenDiamondsAreShort) {
    struct Case {
        const char* shop;
        int diamonds;
    };
    // The price is 100, so 99 is the largest balance refused and 100 the smallest accepted, which
    // leaves 0.
    for (Case c :
         {Case{"energy", 99}, Case{"energy", 100}, Case{"booster", 99}, Case{"booster", 100}}) {
        std::string shop = c.shop;
        SCOPED_TRACE(shop + " " + std::to_string(c.diamonds));
        // Energy 7 makes both outcomes visible: a refusal leaves 7, a purchase fills it to 10.
        setWallet(100, c.diamonds, 7);
        h.store().setInt(StoreKey::BoosterCounter(703), 4);
        SaveTimeGlobal(kEnergyTimer);
        openTrucks();
        PopupLayer* popup = nullptr;
        if (shop == "energy") {
            auto* s = tapAndWait<EnergyShop>(bar()->getPanel(kEnergy), 1.0f);
            ASSERT_NE(s, nullptr);
            h.tapNode(s->getDiamondButton());
            popup = s;
        } else {
            auto* s = tapAndWait<BoosterPurchase>(bar()->getBoosterButton(), 0.5f);
            ASSERT_NE(s, nullptr);
            // Row 4 is Magic Serve (703); the list is dragged up until it is in view.
            Rect list = harness::Harness::worldBox(s->getList());
            Vec2 mid{list.origin.x + list.size.width / 2, list.origin.y + list.size.height / 2};
            // Each pass reads the button's position again and drags the list up by 50, until the
            // button is less than 60 below the middle. The cap of 10 ends the loop if the list
            // does not move. A list still coasting would make these readings stale, hence
            // slowDrag.
            for (int i = 0; i < 10; ++i) {
                float y = harness::Harness::worldBox(s->getDiamondButton(4)).getMidY();
                if (y > mid.y - 60) break;
                slowDrag(h, mid, mid + Vec2{0, 50});
            }
            // A scroll that fell short fails here, instead of showing up later as an unchanged
            // balance.
            ASSERT_TRUE(
                list.containsPoint({harness::Harness::worldBox(s->getDiamondButton(4)).getMidX(),
                                    harness::Harness::worldBox(s->getDiamondButton(4)).getMidY()}));
            h.tapNode(s->getDiamondButton(4));
            popup = s;
        }
        if (c.diamonds < 100) {
            EXPECT_EQ(getDiamond(), c.diamonds);
            EXPECT_EQ(getBoosterCounter(703), 4);
            ASSERT_TRUE(
                confirmAlert(shop == "energy" ? kNoDiamondMessage : kNoDiamondForBoosterMessage));
            // The diamond shop is looked up on the popup itself, not on the truck screen.
            EXPECT_NE(dynamic_cast<DiamondShop*>(popup->getChildByTag(238)), nullptr)
                << "OK opens the diamond shop over the shop that raised the alert";
            h.advance(2.0f);
            EXPECT_EQ(getEnergy(), 7);
        } else if (shop == "energy") {
            EXPECT_EQ(getDiamond(), 0) << "debited at the tap";
            EXPECT_EQ(getEnergy(), 10) << "filled in the same step";
            h.advance(1.2f);
            EXPECT_EQ(getEnergy(), 10);
        } else {
            EXPECT_EQ(getDiamond(), 0);
            EXPECT_EQ(getBoosterCounter(703), 6);
            // The cast holds because only the booster case reaches this branch. The label has to
            // follow the stock, 4 + 2, while the shop stays open.
            EXPECT_EQ(static_cast<BoosterPurchase*>(popup)->getStockLabel(4)->getString(), "6");
        }
    }
}

TEST_F(MenusTest, AllNineBoosterRowsScrollIntoView) {
    openTrucks();
    auto* shop = tapAndWait<BoosterPurchase>(bar()->getBoosterButton(), 0.5f);
    ASSERT_NE(shop, nullptr);
    Rect view = harness::Harness::worldBox(shop->getList());
    // A row counts as in view only when the full height of its video button lies within the list.
    // The button's box is read on every call because scrolling moves it.
    auto inView = [&](int row) {
        Rect b = harness::Harness::worldBox(shop->getVideoButton(row));
        return b.getMinY() >= view.getMinY() && b.getMaxY() <= view.getMaxY();
    };
    EXPECT_TRUE(inView(1));
    EXPECT_FALSE(inView(9));
    Vec2 mid{view.getMidX(), view.getMidY()};
    for (int i = 0; i < 6; ++i) h.drag(mid, mid + Vec2{0, 250}, 10);
    // Gives the list time to come to rest after the quick drags before row 9 is measured.
    h.advance(1.5f);
    EXPECT_TRUE(inView(9));
    EXPECT_NE(h.findLabel("Extra Time"), nullptr);
}

TEST_F(MenusTest, EnergyShopCountsDownToTheNextEnergyAndDimsItsButtonsWhenFull) {
    // One short of the full 10, so a single regenerated point switches the shop to its full state.
    setWallet(100, 500, 9);
    SaveTimeGlobal(kEnergyTimer);
    // A point takes 600 s. With 350 s gone, 250 s remain, shown as 04:10, and the bar stands at
    // 350 / 600 = 58.33%.
    h.advanceWallClock(600 - 250);
    openTrucks();
    auto* shop = tapAndWait<EnergyShop>(bar()->getPanel(kEnergy), 1.0f);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getStatus()->getString(), "Time To Next Energy");
    EXPECT_EQ(shop->getCountdown()->getString(), "04:10");
    EXPECT_NEAR(shop->getBar()->getPercentage(), 58.33f, 0.05f);
    EXPECT_EQ(shop->getVideoButton()->getOpacity(), 255);

    // Completes the 600 s exactly; the frames after it let the open shop notice the new point.
    h.advanceWallClock(250);
    h.advance(0.2f);
    EXPECT_EQ(getEnergy(), 10);
    EXPECT_EQ(shop->getStatus()->getString(), "Your Energy is Full");
    EXPECT_FALSE(shop->getCountdown()->isVisible());
    EXPECT_FLOAT_EQ(shop->getBar()->getPercentage(), 100.0f);
    EXPECT_EQ(shop->getVideoButton()->getOpacity(), 190);
    EXPECT_EQ(shop->getDiamondButton()->getOpacity(), 190);
    // Dimmed buttons ignore taps.
    h.tapNode(shop->getVideoButton());
    h.tapNode(shop->getDiamondButton());
    EXPECT_EQ(videos(), 0);
    // 500 diamonds would cover the price of 100, so an unchanged balance means the tap was
    // ignored, not refused for lack of diamonds.
    EXPECT_EQ(getDiamond(), 500);
}

TEST_F(MenusTest, AnEnergyVideoWatchedAfterItsShopClosedIsPaidWhenTheShopOpensAgain) {
    setWallet(100, 20, 5);
    SaveTimeGlobal(kEnergyTimer);
    openTrucks();
    auto* shop = tapAndWait<EnergyShop>(bar()->getPanel(kEnergy), 1.0f);
    ASSERT_NE(shop, nullptr);
    h.tapNode(shop->getVideoButton());
    // The close tap has to come after any lock started by the video tap, or it would be ignored
    // and the shop would still be there to pay.
    h.advance(1.1f);
    h.tapNode(shop->getCloseButton());
    h.advance(0.7f);
    Native::VideoDone();
    h.advance(1.0f);
    // With no energy shop open the reward stays pending; the next opening collects it.
    EXPECT_EQ(getEnergy(), 5);
    ASSERT_NE(tapAndWait<EnergyShop>(bar()->getPanel(kEnergy), 1.0f), nullptr);
    EXPECT_EQ(getEnergy(), 6);
    h.advance(3.0f);
    EXPECT_EQ(getEnergy(), 6);
}

TEST_F(MenusTest, AlertTakesOkOnlyAfterItsEntryAndOpensItsShopOrNothing) {
    TruckSelection* trucks = openTrucks();
    struct Case {
        bool coin, diamond, energy, booster;
        int tag;
    };
    // The rows with two flags fix the precedence: diamond wins over energy (238), and energy over
    // booster (239). With no flag set, no shop opens.
    for (Case c : {Case{false, false, false, false, 0}, Case{true, false, false, false, 237},
                   Case{false, true, true, false, 238}, Case{false, false, true, true, 239},
                   Case{false, false, false, true, 241}}) {
        SCOPED_TRACE(c.tag);
        int done = 0;
        AlertMessage* alert = AlertMessage::show(trucks, "You Do not have coin!", c.coin, c.diamond,
                                                 c.energy, c.booster, [&] { ++done; });
        ASSERT_NE(alert, nullptr);
        h.step();
        h.tapNode(alert->getOkButton());  // within the first 0.3 s: nothing
        // Outlasts the 0.4 s removal, so finding the alert still there proves that the early tap
        // was ignored.
        h.advance(0.6f);
        EXPECT_EQ(h.find<AlertMessage>(), alert);
        h.tapNode(alert->getOkButton());
        h.advance(0.35f);
        EXPECT_EQ(h.find<AlertMessage>(), alert) << "removed 0.4 s after OK";
        h.advance(0.1f);
        EXPECT_EQ(h.find<AlertMessage>(), nullptr);
        int open = 0;
        // Scans a range wider than the four expected tags, so a second shop opened beside the
        // right one is counted too.
        for (int tag = 236; tag <= 243; ++tag) open += trucks->getChildByTag(tag) != nullptr;
        EXPECT_EQ(open, c.tag ? 1 : 0);
        if (c.tag == 0) {
            EXPECT_EQ(done, 1) << "done as the alert goes";
            continue;
        }
        auto* shop = dynamic_cast<PopupLayer*>(trucks->getChildByTag(c.tag));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getLocalZOrder(), 1000);
        EXPECT_EQ(done, 0) << "not while the shop is open";
        // Removing the shop directly, without its close button, shows that the callback depends on
        // the shop going away and not on a tap. It also clears the screen for the next case.
        trucks->removeChildByTag(c.tag);
        h.step();
        EXPECT_EQ(done, 1) << "done as the shop goes";
    }
}

TEST_F(MenusTest, SettingsSetTheEffectsVolumeAndOpenOnlyTheThreeFixedPages) {
    openTrucks();
    auto* settings = tapAndWait<SettingPopup>(bar()->getSettingsButton(), 1.2f);
    ASSERT_NE(settings, nullptr);
    Slider* slider = settings->getSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 100) << "the launch volume shows a full slider";

    // From here on this name hides the fixture's bar(), so the settings button had to be reached
    // earlier.
    Rect bar = harness::Harness::worldBox(slider);
    auto at = [&](float percent) {
        return Vec2{bar.origin.x + bar.size.width * percent / 100.0f, bar.getMidY()};
    };
    h.drag(at(100), at(3), 10);
    EXPECT_LE(slider->getPercent(), 4);
    // Scaled linearly, 3% would give 0.03; the low end of the slider drops to this fixed floor
    // instead.
    EXPECT_FLOAT_EQ(EffectVolume, 1e-7f) << "practically silent, never 0";
    h.drag(at(3), at(50), 10);
    EXPECT_NEAR(EffectVolume, 0.5f, 0.02f);

    // Drops the sounds of the earlier taps, so the count of 0 below concerns the links alone.
    h.audio().clear();
    h.tapNode(settings->getMoreAppsButton());
    h.tapNode(settings->getRateButton());
    h.tapNode(settings->getPrivacyLink());
    const std::vector<std::string> pages{kMoreAppsUrl, kRateUsUrl, kPrivacyUrl};
    // Comparing whole lists checks number and order as well: one page per tap, in the order
    // tapped.
    EXPECT_EQ(h.platformRecord().openedUrls, pages);
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), 0) << "the links play no sound";
}
