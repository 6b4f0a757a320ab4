/*
 * Sells boosters from a scrolling list, two for diamonds or one for a watched video. Each row's
 * buttons carry the row number as their tag, so two shared handlers serve the whole list. A
 * diamond purchase is settled within the tap. A video is settled later: the tap stores the row and
 * starts the per-frame update, which waits for the store flag, pays that row and stops itself.
 * After either payment the row's stock label is redrawn from the store.
 */
#include "shops/BoosterPurchase.h"

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "services/key_value_store.h"
#include "shops/AlertMessage.h"
#include "shops/MenuKit.h"
#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"
#include "ui/scroll_view.h"

using namespace stove;

namespace {
// Rows are 133 apart, the first 56 below the top, and the list ends as far below the last row
// as it starts above the first: scrolled to either end, the end row rests whole against the
// view's edge with the same margin (a box is 104 high, so 4 are left over).
constexpr float kRowStep = 133;
constexpr float kFirstRowDrop = 56;
constexpr float kListHeight = 2 * kFirstRowDrop + kRowStep * (kBoosterRows - 1);
constexpr float kRowX = 293;
const Color4B kBlueOutline{0, 44, 166, 255};
const Color4B kButtonText{192, 24, 0, 255};

// Heights count up from the bottom, so the first row gets the largest: in a list of 2 * 56 + 133 *
// 8 = 1176, row 1 lies at 1176 - 56 = 1120 and row 9 at 1120 - 1064 = 56.
float rowY(int row) {
    return kListHeight - kFirstRowDrop - kRowStep * float(row - 1);
}
}  // namespace

BoosterPurchase* BoosterPurchase::create() {
    return createPopup<BoosterPurchase>();
}

void BoosterPurchase::PopupCreate() {
    panel_ = menuPicture(container_, "LevelScreen_Popup.png", {572, 326});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {578, 542});
    createPopupTitle(plate_, "Buy Booster", 50, 10);
    close_ = menuPicture(container_, "CommonCloseBTN.png", {895, 534});

    list_ = menuPanelList(this, kListHeight);
    for (int row = 1; row <= kBoosterRows; ++row) addRow(row, kListHeight);
}

void BoosterPurchase::addRow(int row, float) {
    // Rows count from 1, the table from 0: row 1 is id 705, Burn Proof. Every id in the shop order
    // has an entry in kBoosters, which is why info is used below without a null test.
    int id = kBoosterShopOrder[row - 1];
    const BoosterInfo* info = boosterInfo(id);
    float y = rowY(row);
    Sprite* box = menuPicture(list_, "BPS_Box.png", {kRowX, y});
    Size bs = box->getContentSize();
    menuPicture(box, formatText("BPS_Booster_%d.png", row), {53, bs.height / 2 + 3});
    // menuText centres its label on the point; moving the anchor to the left edge afterwards makes
    // `at` the start of the text, so names of different lengths line up.
    auto leftText = [&](const char* s, Vec2 at, const TextStyle& st) {
        Label* l = menuText(box, s, at, st);
        l->setAnchorPoint({0, 0.5f});
        l->setHorizontalAlignment(TextHAlignment::Left);
    };
    leftText(info->name, {125, bs.height / 2 + 20},
             {.size = 35, .box = {180, 35}, .outline = kBlueOutline, .outlineWidth = 2});
    leftText(info->description, {125, bs.height / 2 - 12},
             {.size = 28, .box = {191, 33}, .color = {0, 61, 209, 255}});
    Sprite* badge = menuPicture(box, "BPS_CounterIcon.png", {89, 23});
    badge_[row - 1] = badge;
    stock_[row - 1] =
        menuText(badge, formatText("%d", getBoosterCounter(id)), middleOf(badge),
                 {.size = 37, .box = {40, 37}, .outline = kBlueOutline, .outlineWidth = 2});
    TextStyle caption{.size = 35, .box = {90, 35}, .outline = kBlueOutline, .outlineWidth = 2};
    menuText(box, "Get 1", {bs.width / 2 + 102, bs.height / 2 - 16}, caption);
    menuText(box, "Buy 2", {bs.width / 2 + 200, bs.height / 2 - 16}, caption);

    // The buttons are children of the list, not of the box, so their positions are list
    // coordinates. If a button cannot be created, its array slot stays null and the row goes
    // without it.
    auto rowButton = [&](float x) {
        Button* b =
            Button::create("BPS_PurchaseBTN.png", "BPS_PurchaseBTN.png", "BPS_PurchaseBTN.png");
        if (!b) return b;
        b->setTag(row);
        b->setPosition(x, y + 20);
        list_->addChild(b);
        return b;
    };
    TextStyle word{.size = 32, .box = {56, 32}, .color = kButtonText, .bold = true};
    if (Button* watch = rowButton(kRowX + 100)) {
        watch_[row - 1] = watch;
        Size ws = watch->getContentSize();
        Sprite* ad = menuPicture(watch, "CommonPopupAds.png", {18, ws.height / 2 + 3});
        ad->setScale(0.55f);
        menuText(watch, "Watch Ad", {ws.width / 2 + 12, ws.height / 2}, word);
        watch->addTouchEventListener(
            [this](Button* b, TouchEventType t) { WatchAdBTNTouchEvent(b, t); });
    }
    if (Button* buy = rowButton(kRowX + 203)) {
        buy_[row - 1] = buy;
        Size us = buy->getContentSize();
        menuPicture(buy, "BPS_Daimond.png", {20, us.height / 2});
        // The style is changed in place for the smaller price, so the watch button's text has to
        // be made before this.
        word.size = 26;
        word.box = {56, 26};
        menuText(buy, formatText("%d", kBoosterPrice), {us.width / 2 + 12, us.height / 2}, word);
        buy->addTouchEventListener(
            [this](Button* b, TouchEventType t) { PurchaseBTNTouchEvent(b, t); });
    }
}

void BoosterPurchase::PopupEnter() {
    playEntry({{panel_, 0.1f}, {plate_, 0.3f}, {list_, 0.4f}, {close_, 0.5f}});
}

void BoosterPurchase::showStock(int row) {
    stock_[row - 1]->setString(formatText("%d", getBoosterCounter(kBoosterShopOrder[row - 1])));
}

// Only the close button is handled here. The row buttons report through their own listeners, which
// therefore test isBusy() themselves.
void BoosterPurchase::onPopupTap() {
    if (isTouched(close_)) closePopup(close_);
}

void BoosterPurchase::PurchaseBTNTouchEvent(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || isBusy()) return;
    int row = sender->getTag();
    if (row < 1 || row > kBoosterRows) return;
    TapSound();
    TapEffect(sender);
    // Checked before anything is taken: 99 diamonds lead to the alert, whose OK opens the diamond
    // shop, and exactly 100 are enough.
    if (getDiamond() < kBoosterPrice) {
        AlertMessage::show(this, kNoDiamondForBoosterMessage, false, true, false, false);
        return;
    }
    Touch_Method(0.5f);
    {
        // The diamonds and the two boosters are one purchase: one commit.
        stove::StoreBatch purchase;
        DeductDiamondEffect(sender, this, kBoosterPrice);
        INCBooster(kBoosterShopOrder[row - 1], 2);
    }
    showStock(row);
}

void BoosterPurchase::WatchAdBTNTouchEvent(Button* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || isBusy()) return;
    int row = sender->getTag();
    if (row < 1 || row > kBoosterRows) return;
    // The answer comes later through a store flag that does not tell which row asked, so the row
    // is kept here. A later request replaces it.
    videoRow_ = row;
    TapSound();
    TapEffect(sender);
    Touch_Method(1.0f);
    CommonClass::VideoAd(StoreKey::BoosterVideo);
    scheduleUpdate();
}

void BoosterPurchase::update(float) {
    // Row 0 would index the tables at -1, hence the second test.
    if (!readBool(StoreKey::BoosterVideo) || videoRow_ == 0) return;
    unscheduleUpdate();
    Touch_Method(1.2f);
    {
        // The video's flag is used up in the commit that pays its booster.
        stove::StoreBatch reward;
        saveBool(StoreKey::BoosterVideo, false);
        INCBooster(kBoosterShopOrder[videoRow_ - 1], 1);
    }
    showStock(videoRow_);
    Label* stock = stock_[videoRow_ - 1];
    stock->runAction(Sequence::create(ScaleTo::create(0.4f, 2), ScaleTo::create(0.3f, 1)));
    Node* badge = badge_[videoRow_ - 1];
    // The badge's position is in its box's space, and the box moves with the scrolled list. Going
    // through world coordinates puts the particles over the badge wherever the list stands.
    setParticle(this,
                convertToNodeSpace(badge->getParent()->convertToWorldSpace(badge->getPosition())),
                false);
}
