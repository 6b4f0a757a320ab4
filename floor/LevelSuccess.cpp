/*
 * Shows the result of a won level and pays for it. Building the popup already books the whole
 * pay-out, before a tap, so creating it twice for one win would pay twice. A tap on the
 * double-coins button asks for a video and starts update, which looks for the stored DoubleCoin
 * flag each frame and pays the coins a second time. A tap on the next button leaves the level.
 */
#include "floor/LevelSuccess.h"


#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "screenkit/TextFormat.h"
#include "state/Globals.h"
#include "floor/LevelAnalytics.h"
#include "content/ItemLevels.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "services/key_value_store.h"
#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

// Where the double-coins button is parked, far outside the screen, once its reward is paid.
constexpr Vec2 kAway{100000, 100000};
// Room for an amount between its icon and the next one.
constexpr float kRewardGap = 56;

std::string times(int n) {
    return formatText("X%d", n);
}

}  // namespace

LevelSuccess* LevelSuccess::create(const LevelRecord& record) {
    return createPopup<LevelSuccess>(record);
}

void LevelSuccess::PopupCreate() {
    buildCommon("Success");
    doubleCoins_ = placedSprite(container_, "LSP_Double-Coins.png", Vec2(330, 421));
    if (Sprite* badge = Sprite::create("CommonPopupAds.png")) {
        badge->setPosition(doubleCoins_->getContentSize().width / 2 - 35, 15);
        doubleCoins_->addChild(badge);
        AdIconEffect(badge);
    }
    rewards_ = placedSprite(container_, "LSP_RewardsText.png", Vec2(576, 294));
    // The label is a child of the icon, so whatever moves or scales the icon carries the amount
    // along.
    auto reward = [this](const char* image, Vec2 at, const std::string& amount) {
        Sprite* icon = placedSprite(container_, image, at);
        Size s = icon->getContentSize();
        // The amount stands beside its icon, read after it ("X5" after the diamond), so that
        // neither covers the other; a long amount shrinks into the gap before the next icon.
        Label* l = text(icon, amount, Vec2(s.width + 3, s.height / 2), 26, Size(kRewardGap, 26),
                        Color4B(255, 236, 211, 255));
        l->setAnchorPoint(Vec2(0, 0.5f));
        l->setHorizontalAlignment(TextHAlignment::Left);
        l->enableOutline(Color4B(153, 36, 14, 255), 2);
        return std::make_pair(icon, l);
    };
    diamond_ = reward("LSP_Diamond.png", Vec2(452, 253), "X5").first;
    auto coin = reward("LSP_Coin.png", Vec2(560, 253), times(record_.totalCoins));
    coin_ = coin.first;
    coinLabel_ = coin.second;
    combo_ = reward("LSP_Combo.png", Vec2(677, 253), times(record_.maxCombo)).first;
    next_ = placedSprite(container_, "LSP_NextBTN.png", Vec2(574, 144));

    {
        // The level's pay-out is one commit: its record, the coins, the diamonds and the next
        // level opened.
        stove::StoreBatch payOut;
        saveLevelRecord(record_);
        INCCoin(record_.totalCoins);
        INCDiamond(5);
        advanceReachLevel(RunningTruck, RunningLevel);
    }
    // Runs after payOut has gone out of scope, so the events and the checkpoint follow the
    // finished batch.
    sendLevelSuccessEvents(record_.totalCoins);
    stove::store().checkpoint();
}

void LevelSuccess::PopupEnter() {
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {levelLabel_, 0.4f},
               {circle_, 0.5f},
               {box_, 0.6f},
               {rewards_, 0.7f},
               {diamond_, 0.8f},
               {coin_, 0.9f},
               {combo_, 1.0f},
               {doubleCoins_, 1.1f},
               {next_, 2.6f}},
              1.5f);
    // The name must match the one onPopupTap passes to HideHandIndication, and the 2.6 matches the
    // next button's entry above.
    HandIndication(this, doubleCoins_->getPosition() - Vec2(0, 10), 100, 2.6f, "HandIndication");
    runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] {
                                   setParticle(container_, Vec2(), true);
                                   CommonClass::ShowBannerAd();
                               })));
}

void LevelSuccess::onPopupTap() {
    if (pressed(doubleCoins_)) {
        HideHandIndication(this, "HandIndication");
        CommonClass::VideoAd("DoubleCoin");
        Touch_Method(1.0f);
        // The video's answer arrives through a stored flag, not a callback, so update has to poll
        // for it.
        scheduleUpdate();
    } else if (isTouched(next_)) {
        stopAllSound();
        if (RunningLevel != getTruckLevel(RunningTruck)) saveBool("isLevelScreenOpen", true);
        TapSound();
        TapEffect(next_);
        leaveLevel();
    }
}

void LevelSuccess::update(float) {
    if (!readBool("DoubleCoin")) return;
    // Polling stops before the reward is booked, so one video pays once.
    unscheduleUpdate();
    doubleCoins_->setPosition(kAway);
    {
        stove::StoreBatch reward;
        // The flag is cleared in the same batch that adds the coins, so no commit holds the coins
        // beside a flag that would pay again. With 120 coins, PopupCreate paid the first 120, this
        // pays another 120 and the label shows X240.
        saveBool("DoubleCoin", false);
        INCCoin(record_.totalCoins);
    }
    coinLabel_->runAction(Sequence::create(ScaleTo::create(0.4f, 2.0f), ScaleTo::create(0.3f, 1.0f)));
    coinLabel_->setString(times(record_.totalCoins * 2));
    // The label's position is in its icon's space: it goes to world space first, and subtracting
    // the container's origin makes it an offset inside the container.
    setParticle(container_, coinLabel_->getParent()->convertToWorldSpace(coinLabel_->getPosition()) -
                                container_->convertToWorldSpace(Vec2()),
                false);
}
