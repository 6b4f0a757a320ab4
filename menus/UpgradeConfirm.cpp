/*
 * Asks the player to confirm one item's upgrade and carries it out. The constructor draws nothing:
 * the owner creates the popup, adds it to the shelf and then calls PopupCreate(index), which
 * builds the content and ends in PopupEnter. A tap on the upgrade button compares the coins with
 * the price and writes payment and level together; upgradeStep follows after a delay, refreshes
 * the shelf and removes the popup. With too few coins an alert appears instead and the popup
 * stays.
 */
#include "menus/UpgradeConfirm.h"

#include "action/actions.h"
#include "content/ItemLevels.h"
#include "content/TruckCatalogue.h"
#include "core/log.h"
#include "menus/UpgradePopup.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "services/key_value_store.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "shops/AlertMessage.h"
#include "shops/MenuKit.h"
#include "state/Globals.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

struct Benefit {
    int code;
    const char* icon;
    const char* text;
};
constexpr Benefit kBenefits[] = {
    {1976, "UpgradeConform_Coin.png", "Increase Coins"},
    {1977, "UpgradeConform_TimerDown.png", "Increase Cooking Speed"},
    {1978, "UpgradeConform_Bowl.png", "Extra Space"},
    {1979, "UpgradeConform_TimerDown.png", "Decrease Burn Time"},
};

// Gives nullptr for an unknown code. PopupCreate filters on that, which is why addBenefitRow can
// use the result unchecked.
const Benefit* benefitOf(int code) {
    for (const Benefit& b : kBenefits)
        if (b.code == code) return &b;
    return nullptr;
}

}  // namespace

UpgradeConfirm* UpgradeConfirm::create(UpgradePopup* shelf) {
    return createPopup<UpgradeConfirm>(shelf);
}

// Building waits because the item is known only once PopupCreate(int) is called.
UpgradeConfirm::UpgradeConfirm(UpgradePopup* shelf)
    : PopupLayer(Options{.form = Form::A, .buildAtOnce = false}), shelf_(shelf) {}

void UpgradeConfirm::PopupCreate(int index) {
    ensureContainer();
    index_ = index;
    panel_ = menuPicture(container_, "CommonPopup2.png", {577, 326});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {593, 471});
    createPopupTitle(plate_, getItemName(index), 50, 10);
    box_ = menuPicture(container_, "UpgradeConform_Box.png", {577, 352});
    const int price = getItemUpgradeCoin(RunningTruck, index);
    price_ = menuText(container_, formatText("%d", price), {573, 255},
                      {.size = 30, .box = {94, 34}, .color = {255, 0, 18, 255}, .bold = true});
    price_->setAlignment(TextHAlignment::Right, TextVAlignment::Center);
    // The anchor puts the label's right edge at x 573, so its 94 wide box spans 479 to 573 and
    // longer prices grow left, away from the coin at 608.
    price_->setAnchorPoint(Vec2(1.0f, 0.5f));
    // The upgrade button charges what the label shows.
    price_->setTag(price);
    coin_ = menuPicture(container_, "UpgradeConform_Coin.png", {608, 255});
    upgrade_ = menuPicture(container_, "UpgradeConform_UpgradeBTN.png", {574, 180});
    close_ = menuPicture(container_, "CommonCloseBTN.png", {800, 467});

    // Asks for the level being bought, not the one owned: an item at level 2 looks up the benefits
    // of level 3.
    std::vector<int> codes = getUpgradeBenefits(index, getItemLevel(RunningTruck, index) + 1);
    // Only the known benefits have a row; the box holds two.
    std::erase_if(codes, [](int c) { return benefitOf(c) == nullptr; });
    // Cutting after the filter keeps an unknown code from using up a row: 1976, 7, 1978 becomes
    // 1976, 1978. The limit also matches the two slots of rowTexts_, which addBenefitRow writes
    // without a check.
    if (codes.size() > 2) codes.resize(2);
    rows_ = static_cast<int>(codes.size());
    for (int r = 0; r < rows_; ++r) addBenefitRow(codes[r], r, rows_);
    PopupEnter();
}

void UpgradeConfirm::addBenefitRow(int code, int row, int rows) {
    const Benefit* b = benefitOf(code);
    const Size bs = box_->getContentSize();
    // A lone row sits at the box's middle height; of two, row 0 sits 26 above it and row 1 sits 26
    // below, 52 apart.
    const float dy = rows == 1 ? 0.0f : (row == 0 ? 26.0f : -26.0f);
    const Vec2 at(bs.width / 2 - 95, bs.height / 2 + dy);
    menuPicture(box_, b->icon, at);
    Label* text =
        menuText(box_, b->text, at + Vec2(35, 0),
                 {.size = 21, .box = {200, 40}, .color = {118, 39, 13, 255}, .bold = true});
    text->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
    text->setAnchorPoint(Vec2(0.0f, 0.5f));
    rowTexts_[row] = text;
}

void UpgradeConfirm::PopupEnter() {
    if (backdrop_) {
        backdrop_->setOpacity(0);
        backdrop_->runAction(FadeTo::create(0.35f, 255));
    }
    for (auto [node, delay] : {std::pair<Node*, float>{panel_, 0.1f},
                               {plate_, 0.3f},
                               {box_, 0.4f},
                               {price_, 0.5f},
                               {coin_, 0.5f},
                               {upgrade_, 0.6f},
                               {close_, 0.7f}})
        PopupOpenEffect(node, delay);
    // Equals the longest delay above, that of the close button; change the two together.
    Touch_Method(0.7f);
}

void UpgradeConfirm::onPopupTap() {
    if (isTouched(close_)) {
        closePopup(close_);
    } else if (isTouched(upgrade_)) {
        TapSound();
        TapEffect(upgrade_);
        const int price = price_->getTag();
        if (getCoin() >= price) {
            {
                // The coins, the new level and the next price are one commit, at the tap; the
                // step 1.2 s later only shows the upgrade on the shelf.
                stove::StoreBatch upgrade;
                const int level = getItemLevel(RunningTruck, index_);
                // A locked item (0 or -1) or one at the top level fails this test, and then
                // neither coins nor level change.
                if (level >= 1 && level < kMaxItemLevel) {
                    // The debit happens inside this call, before the icons fly, so it falls within
                    // the batch that the enclosing braces end.
                    DeductCoinEffect(coin_, this, price);
                    upgradeItem(RunningTruck, index_);
                } else {
                    log("upgrade: item %d of truck %d cannot rise a level", index_, RunningTruck);
                }
            }
            // The wait runs on container_, which belongs to this popup, so removing the popup
            // early also drops the callback that holds `this`.
            container_->runAction(Sequence::create(DelayTime::create(1.2f),
                                                   CallFunc::create([this] { upgradeStep(); }),
                                                   DelayTime::create(0.5f)));
        } else {
            Touch_Method(1.0f);
            AlertMessage::show(this, "You don't have enough coin to upgrade!", true, false, false,
                               false);
        }
    }
}

void UpgradeConfirm::upgradeStep() {
    // shelf_ is a plain pointer that this class does not own; it is used only while it is still
    // the parent. The refresh comes first because removeFromParent may destroy this object, so
    // nothing may follow it.
    if (shelf_ && getParent() == shelf_) shelf_->RefreshCoinPrize(index_);
    removeFromParent();
}
