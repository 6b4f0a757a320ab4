/*
 * Shows the wait for the next free energy and sells energy for a video or for diamonds. The
 * per-frame update does two jobs: it turns a finished video's store flag into one energy, and it
 * sets captions, bar and button opacity from the wallet's countdown. That opacity is also the
 * buttons' state, which the tap handler reads before it accepts a tap. The video tap only makes
 * the request and leaves payment to update, while the diamond tap settles the refill at once.
 */
#include "shops/EnergyShop.h"

#include "services/key_value_store.h"

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "scene/label.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"
#include "services/key_value_store.h"
#include "screenkit/CommonEffects.h"
#include "shops/AlertMessage.h"
#include "shops/MenuKit.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

using namespace stove;

namespace {
constexpr uint8_t kActive = 255;
constexpr uint8_t kDimmed = 190;
const Color4B kBrown{119, 40, 13, 255};
}  // namespace

EnergyShop* EnergyShop::create() {
    return createPopup<EnergyShop>();
}

void EnergyShop::PopupCreate() {
    panel_ = menuPicture(container_, "CommonPopup1.png", {572, 343});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {578, 542});
    createPopupTitle(plate_, "ENERGY SHOP", 50, 10);
    status_ = menuText(container_, kEnergyRefillingCaption, {577, 486},
                       {.size = 25, .box = {219, 25}, .color = kBrown});
    // The starting text stays until update first gets a countdown marked as updated.
    countdown_ =
        menuText(container_, "05:00", {577, 456}, {.size = 28, .box = {111, 28}, .color = kBrown});
    // The battery, the note and the two buttons stand higher than a taller panel would have them,
    // so that the full-refill button rests inside the panel's bottom edge.
    back_ = menuPicture(container_, "ES_ProgressBack.png", {573, 375});
    // Without the fill picture bar_ stays null, so update tests it before use.
    if (Sprite* fill = Sprite::create("ES_Progress.png")) {
        bar_ = ProgressTimer::create(fill);
        bar_->setType(ProgressTimer::Type::Bar);
        // With the midpoint at the bottom and change along y alone, the battery fills upwards at
        // full width: 50 percent shows the lower half.
        bar_->setMidpoint({0.5f, 0});
        bar_->setBarChangeRate({0, 1});
        bar_->setPercentage(0);
        bar_->setPosition(middleOf(back_));
        back_->addChild(bar_);
    }
    note_ = menuText(container_,
                     formatText("Energy Will Be Restored Every %d Minutes.", kEnergyRefillMinutes),
                     {577, 290}, {.size = 18, .box = {320, 18}, .color = kBrown});
    video_ = menuPicture(container_, "ES_EnergyBTN.png", {573, 242});
    Size vs = video_->getContentSize();
    AdIconEffect(menuPicture(video_, "CommonPopupAds.png", {vs.width - 7, vs.height / 2 + 5}));
    menuText(video_, "+1 Energy", {vs.width / 2 - 8, vs.height / 2 + 2},
             {.size = 36, .box = {155, 36}, .outline = {0, 60, 150, 255}, .outlineWidth = 2});
    diamond_ = menuPicture(container_, "ES_DiamonBTN.png", {573, 176});
    Size ds = diamond_->getContentSize();
    TextStyle green{.size = 38, .box = {177, 38}, .outline = {23, 100, 30, 255}, .outlineWidth = 2};
    menuText(diamond_, "Full Energy", {ds.width / 2 - 62, ds.height / 2}, green);
    green.box = {76, 38};
    menuText(diamond_, formatText("%d", kFullEnergyPrice), {ds.width / 2 + 110, ds.height / 2 - 2},
             green);
    // The price is in diamonds: the diamond stands before it, between the words and the number.
    menuPicture(diamond_, "BPS_Daimond.png", {ds.width / 2 + 52, ds.height / 2});
    close_ = menuPicture(container_, "CommonCloseBTN.png", {784, 534});
    // Polling from the start also pays a video whose flag was already set when the shop opened.
    scheduleUpdate();
}

void EnergyShop::PopupEnter() {
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {status_, 0.4f},
               {countdown_, 0.5f},
               {back_, 0.6f},
               {note_, 0.7f},
               {video_, 0.8f},
               {diamond_, 0.9f},
               {close_, 1.0f}});
}

void EnergyShop::setButtonsActive(bool active) {
    video_->setOpacity(active ? kActive : kDimmed);
    diamond_->setOpacity(active ? kActive : kDimmed);
}

// Compares with the exact value setButtonsActive writes; at any other opacity the button counts as
// dimmed.
bool EnergyShop::isActive(const Node* button) const {
    return button->getOpacity() == kActive;
}

void EnergyShop::update(float) {
    // The flag stays set until the credit lands. videoLanding_ keeps the frames in between from
    // starting a second payment for the same video.
    if (!videoLanding_ && readBool(StoreKey::EnergyShopVideo)) {
        // The flag is cleared by the credit itself, in one commit with the energy.
        videoLanding_ = true;
        holdFor(1.0f);
        AddEnergyEffect(back_, this, 1, [this] {
            saveBool(StoreKey::EnergyShopVideo, false);
            videoLanding_ = false;
        });
    }
    EnergyCountdown c = energyCountdown();
    // Decided anew each frame, so the buttons light up again by themselves once energy is
    // refilling.
    if (!c.refilling) {
        setButtonsActive(false);
        countdown_->setVisible(false);
        status_->setString(kEnergyFullCaption);
        if (bar_) bar_->setPercentage(100);
        return;
    }
    status_->setString(kEnergyRefillingCaption);
    countdown_->setVisible(true);
    setButtonsActive(true);
    // Caption and buttons are set on every refilling frame, the clock text and bar only when the
    // countdown has new values.
    if (!c.updated) return;
    countdown_->setString(c.clock);
    if (bar_) bar_->setPercentage(c.percent);
}

void EnergyShop::onPopupTap() {
    if (isTouched(close_)) return closePopup(close_);
    // The state is tested first, so a tap on a dimmed button never reaches pressed().
    if (isActive(video_) && pressed(video_)) {
        Touch_Method(1.0f);
        CommonClass::VideoAd(StoreKey::EnergyShopVideo);
        return;
    }
    if (!isActive(diamond_) || !pressed(diamond_)) return;
    Touch_Method(1.0f);
    if (getDiamond() < kFullEnergyPrice) {
        AlertMessage::show(this, kNoDiamondMessage, false, true, false, false);
        return;
    }
    {
        // The diamonds and the full meter are one purchase, one commit, at the tap; the icons
        // that fly after only show it.
        stove::StoreBatch purchase;
        DeductDiamondEffect(diamond_, this, kFullEnergyPrice);
        // Adds just what is missing, so the meter ends at the cap: two short of it adds two.
        INCEnergy(kEnergyCap - getEnergy());
    }
    holdFor(1.6f);
    // The purchase is already stored here; this delayed step is display only.
    runAction(Sequence::create(DelayTime::create(0.4f),
                               CallFunc::create([this] { ShowEnergyGained(back_, this); })));
}
