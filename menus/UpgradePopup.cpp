/*
 * Fills the shelf with a Place for each item of the running truck and routes the taps on them.
 * PopupCreate walks ItemStart to ItemEnd through addPlace, which keeps the sprites in places_. A
 * sprite's opacity doubles as its item's state: 253 is locked, 254 full and 255 open to upgrade.
 * tapPlace reads it back to choose between an alert and UpgradeConfirm. After an upgrade the
 * confirmation calls RefreshCoinPrize, which redraws the place remembered in selected_.
 */
#include "menus/UpgradePopup.h"

#include <array>
#include <string>

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "content/TruckCatalogue.h"
#include "content/TruckRegistry.h"
#include "menus/UpgradeConfirm.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "shops/AlertMessage.h"
#include "shops/MenuKit.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

// The item sprite's opacity carries the item's state for the touch handler.
constexpr uint8_t kLocked = 253;
// Both values look opaque on screen yet compare as distinct numbers. A fade on an item sprite
// would overwrite its state, and tapPlace would then take the wrong branch.
constexpr uint8_t kFull = 254;
constexpr int kOnTop = 100;

// The running truck's description; the popup opens only from a truck's level map.
const TruckDesc& runningTruck() {
    // Static because a reference to it is returned. A truck that findTruck does not know gets this
    // empty description instead of a null pointer.
    static const TruckDesc none{};
    const TruckDesc* t = findTruck(RunningTruck);
    return t != nullptr ? *t : none;
}

// The price button's point of place k; a place beyond the truck's shelves has none.
bool placePoint(int k, Vec2& out) {
    return upgradePlace(runningTruck(), k, out);
}

// Where the item itself stands: above its price, a little higher for tall pieces.
Vec2 raisedPoint(int k, Vec2 p) {
    return upgradeItemPoint(runningTruck(), k, p);
}

}  // namespace

UpgradePopup* UpgradePopup::create() {
    return createPopup<UpgradePopup>();
}

// The base backdrop is turned off, as PopupCreate lays its own full picture at z-order -1.
UpgradePopup::UpgradePopup() : PopupLayer(Options{.form = Form::A, .backdrop = false}) {}

void UpgradePopup::PopupCreate() {
    background_ = menuPicture(this, "Upgrade_BG.png", {568, 320}, -1);
    side_ = menuPicture(container_, "Upgrade_ShelfSide.png", {568, 320});
    panel_ = side_;
    for (float y : {470.0f, 293.0f, 111.0f}) menuPicture(container_, "Upgrade_Shelf.png", {568, y});

    Sprite* coins = menuPicture(container_, "Upgrade_UpBTN.png", {85, 605 + HeightAdjust}, 50);
    const Size cs = coins->getContentSize();
    menuPicture(coins, "Upgrade_Coin.png", {30, cs.height / 2 + 2});
    coinLabel_ =
        menuText(coins, formatText("%d", getCoin()), {cs.width / 2 + 18, cs.height / 2 + 2},
                 {.size = 35, .box = {80, 35}, .outline = {0, 45, 27, 255}, .outlineWidth = 3});
    // Coins can change while another popup lies over the shelf, so the label rereads the wallet
    // once a second. The action runs on the label itself and ends with it.
    coinLabel_->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([this] { coinLabel_->setString(formatText("%d", getCoin())); }))));

    // Has to run before the loop below, which reads ItemStart and ItemEnd.
    setItemStartAndEnd(RunningTruck);
    if (const char* hand = runningTruck().upgradeHandKey; hand != nullptr && !readBool(hand)) {
        // Saved as soon as the hint is due, so the hand appears on the first visit only. A truck
        // without a key gets no hand.
        saveBool(hand, true);
        Vec2 p;
        if (placePoint(0, p)) HandIndication(this, raisedPoint(0, p), 100, 0, kHandName);
    }
    // k counts shelf places from 0 while item is the item's own number: with ItemStart 12, item 14
    // stands at place 2.
    for (int item = ItemStart, k = 0; item <= ItemEnd; ++item, ++k) addPlace(k, item);

    close_ = menuPicture(container_, "CommonCloseBTN.png", {1086, 590}, 100);
    scheduleUpdate();
}

void UpgradePopup::addPlace(int k, int item) {
    Vec2 p;
    // An item without a point gets no entry in places_, so an index there equals k only while no
    // earlier item was skipped.
    if (!placePoint(k, p)) return;
    Place place;
    place.item = item;
    const int level = getItemLevel(RunningTruck, item);
    // Locked items (level 0, or -1 as a configured truck stores them) show the padlock.
    place.sprite =
        menuPicture(container_, level >= 1 ? getReceipeImageName(item) : "Upgrade_LockItem.png",
                    raisedPoint(k, p));
    // The padlock stands a fixed 30 above the price point, whatever height raisedPoint gives the
    // real item.
    if (level < 1) place.sprite->setPosition(p + Vec2(0, 30));
    // An anchor 5% above the lower edge lets tall and short pieces stand on their point instead of
    // being centred on it.
    place.sprite->setAnchorPoint(Vec2(0.5f, 0.05f));
    place.sprite->setOpacity(level < 1 ? kLocked : 255);

    place.price = menuPicture(container_, "Upgrade_DownBTN.png", p, 1);
    const Size bs = place.price->getContentSize();
    place.coin = menuPicture(place.price, "Upgrade_Coin.png", {40, bs.height / 2 + 2});
    place.priceLabel =
        menuText(place.price, formatText("%d", getItemUpgradeCoin(RunningTruck, item)),
                 {bs.width / 2 + 20, bs.height / 2 + 2},
                 {.size = 35, .box = {87, 35}, .outline = {49, 22, 112, 255}, .outlineWidth = 3});
    // The button is hidden rather than left out, so each Place has all its sprites; onPopupTap
    // therefore checks visibility before the hit test.
    if (level < 1) place.price->setVisible(false);
    places_.push_back(place);
    // Level 4 and up counts as full. RefreshCoinPrize tests the same limit, so change both
    // together.
    if (level > 3) showFullyUpgraded(places_.back());
}

void UpgradePopup::showFullyUpgraded(const Place& place) {
    // From here on tapPlace answers with the alert and no longer opens a confirmation.
    place.sprite->setOpacity(kFull);
    menuPicture(place.price, "Upgrade_UpBTNStar.png", middleOf(place.price));
    place.priceLabel->setVisible(false);
    place.coin->setVisible(false);
}

void UpgradePopup::update(float) {
    // The banner stays hidden for as long as the shelf is open, whoever asks for it.
    CommonClass::HideBannerAd();
}

void UpgradePopup::onPopupTap() {
    if (isTouched(close_)) {
        // Stops update first; otherwise the next frame would hide the banner again after the
        // callback below shows it.
        unscheduleAllCallbacks();
        TapSound();
        TapEffect(close_);
        container_->runAction(Sequence::create(
            DelayTime::create(0.22f), CallFunc::create([] { CommonClass::ShowBannerAd(); }),
            DelayTime::create(2.0f)));
        // The popup goes at 0.3 + 0.25 = 0.55 s, which leaves the banner call at 0.22 s time to
        // run before container_ is removed with it.
        PopupCloseEffect(this, background_, side_, 0.3f);
        return;
    }
    for (int k = 0; k < static_cast<int>(places_.size()); ++k) {
        const Place& p = places_[k];
        if (isTouched(p.sprite) || (p.price->isVisible() && isTouched(p.price))) {
            tapPlace(k);
            return;
        }
    }
}

void UpgradePopup::tapPlace(int k) {
    const Place& p = places_[k];
    HideHandIndication(this, kHandName);
    // Set before the confirmation opens, because RefreshCoinPrize later finds the place through
    // it.
    selected_ = k;
    TapSound();
    TapEffect(p.sprite);
    TapEffect(p.price);
    Touch_Method(0.4f);
    if (p.sprite->getOpacity() == kFull || p.sprite->getOpacity() == kLocked) {
        AlertMessage* alert = AlertMessage::create();
        if (!alert) return;
        addChild(alert, kOnTop);
        if (p.sprite->getOpacity() == kFull) {
            alert->setAlertMsg("Fully Upgraded.", false, false, false, false);
        } else {
            char text[128];
            std::snprintf(text, sizeof text, "%s Unlock At Level %d", getItemName(p.item).c_str(),
                          getItemUnlockLevel(RunningTruck, p.item));
            alert->setAlertMsg(text, false, false, false, false);
        }
        return;
    }
    if (UpgradeConfirm* confirm = UpgradeConfirm::create(this)) {
        // Both passing `this` and adding the popup here matter: upgradeStep refreshes the shelf
        // only if the shelf is its parent.
        addChild(confirm, kOnTop);
        confirm->PopupCreate(p.item);
    }
}

// The place comes from selected_, the level and price from `index`. They agree because tapPlace
// opens the confirmation for the item of the place it has just selected. The range check covers an
// empty shelf, where selected_ is still 0.
void UpgradePopup::RefreshCoinPrize(int index) {
    if (selected_ < 0 || selected_ >= static_cast<int>(places_.size())) return;
    const Place& p = places_[selected_];
    if (getItemLevel(RunningTruck, index) > 3) showFullyUpgraded(p);
    p.priceLabel->setString(formatText("%d", getItemUpgradeCoin(RunningTruck, index)));
    setParticle(container_,
                p.sprite->getPosition() + Vec2(0, p.sprite->getContentSize().height / 2), false);
    coinLabel_->setString(formatText("%d", getCoin()));
}
