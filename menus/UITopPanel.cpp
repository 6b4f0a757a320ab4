/*
 * Draws three wallet counters and two buttons, and opens the popups they lead to. One table ties
 * each counter to its icon, position, popup tag and getter, so drawing, tapping and refreshing
 * loop over the same index. A tap goes through onTouchEnded, which locks the bar and calls
 * PopupOpen; a repeating timer runs refresh apart from any touch. The lock is not a flag but a
 * running action on buttons_, which isBusy counts.
 */
#include "menus/UITopPanel.h"

#include "action/actions.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPopup.h"
#include "menus/StartScreen.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "shops/BoosterPurchase.h"
#include "shops/CoinShop.h"
#include "shops/DiamondShop.h"
#include "shops/EnergyShop.h"
#include "shops/MenuKit.h"
#include "state/Globals.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

struct WalletPanel {
    const char* icon;
    Vec2 at;
    int opens;
    int (*value)();
};
// The row order is also the index into panels_, numbers_, icons_ and pluses_. The loops run over
// those arrays, which hold 3, so a fourth row here has no effect until the arrays in the header
// grow too.
const WalletPanel kPanels[] = {
    {"UITP_Dollar.png", {410, 616}, MenuTag::Coin, getCoin},
    {"UITP_Daimond.png", {574, 616}, MenuTag::Diamond, getDiamond},
    {"UITP_Energy.png", {738, 616}, MenuTag::Energy, getEnergy},
};
constexpr float kRefreshInterval = 0.1f;
constexpr float kButtonLock = 1.0f;

// A new popup needs a case here and a tag inside the range that PopupOpen sweeps, or it would stay
// open under the next one.
PopupLayer* createMenuPopup(int tag) {
    switch (tag) {
        case MenuTag::Setting:
            return SettingPopup::create();
        case MenuTag::Coin:
            return CoinShop::create();
        case MenuTag::Diamond:
            return DiamondShop::create();
        case MenuTag::Energy:
            return EnergyShop::create();
        case MenuTag::LevelMap:
            return LevelScreen::create();
        case MenuTag::Booster:
            return BoosterPurchase::create();
        case MenuTag::Start:
            return StartScreen::create();
        default:
            return nullptr;
    }
}

}  // namespace

UITopPanel* UITopPanel::create() {
    return stove::create<UITopPanel>();
}

UITopPanel::UITopPanel() {
    registerListeners({.swallow = false});
    walletRow_ = Layer::create();
    walletRow_->setPosition(0, HeightAdjust);
    addChild(walletRow_);
    for (size_t i = 0; i < panels_.size(); ++i) {
        Sprite* panel = menuPicture(walletRow_, "UITP_Popup.png", kPanels[i].at);
        Size ps = panel->getContentSize();
        icons_[i] = menuPicture(panel, kPanels[i].icon, {7, ps.height / 2});
        pluses_[i] = menuPicture(panel, "UITP_Plus.png", {-10, 8});
        Vec2 mid = middleOf(panel);
        numbers_[i] =
            menuText(panel, "0", {mid.x, mid.y + 2},
                     {.size = 27, .box = {75, 27}, .color = {158, 76, 42, 255}, .bold = true});
        panels_[i] = panel;
    }
    // Filled before the timer starts, so the first refresh finds equal texts. Left at "0", a
    // wallet of 50 coins would make its panel pulse on opening.
    for (size_t i = 0; i < panels_.size(); ++i)
        numbers_[i]->setString(formatText("%d", kPanels[i].value()));
    buttons_ = Layer::create();
    addChild(buttons_);
    settings_ =
        menuPicture(buttons_, "UITP_SettingBTN.png", {WidthAdjust + 1084, HeightAdjust + 584});
    booster_ =
        menuPicture(buttons_, "UITP_BoosterBTN.png", {WidthAdjust + 1084, HeightAdjust + 489});
    schedule([this](float) { refresh(); }, kRefreshInterval, "WalletRefresh");
}

PopupLayer* UITopPanel::PopupOpen(int tag) {
    // The inner loop repeats because removeChildByTag takes one child at a time.
    for (int t = MenuTag::Setting; t <= MenuTag::Reserved; ++t)
        while (getChildByTag(t)) removeChildByTag(t);
    PopupLayer* popup = createMenuPopup(tag);
    if (popup) addChild(popup, kPopupZOrder, tag);
    return popup;
}

bool UITopPanel::isBusy() const {
    return buttons_->getNumberOfRunningActions() > 0;
}

void UITopPanel::lockButtons() {
    // The delay does nothing but keep isBusy true for 1 s. Stopping the old one first keeps a
    // single lock, measured from the latest tap. An endless action on buttons_ would lock the bar
    // for good.
    buttons_->stopAllActions();
    buttons_->runAction(DelayTime::create(kButtonLock));
    TapSound();
}

void UITopPanel::onTouchEnded(const Touch& touch) {
    storeTouchPoint(touch);
    if (isBusy()) return;
    if (isTouched(settings_)) {
        lockButtons();
        TapEffect(settings_);
        PopupOpen(MenuTag::Setting);
    } else if (isTouched(booster_)) {
        lockButtons();
        TapEffect(booster_);
        PopupOpen(MenuTag::Booster);
    }
    for (size_t i = 0; i < panels_.size(); ++i) {
        // isBusy is asked again because the branch above may just have locked the bar; without it
        // one tap could open two popups.
        if (isBusy() || !isPanelTouched(i)) continue;
        lockButtons();
        TapEffect(panels_[i]);
        PopupOpen(kPanels[i].opens);
        break;
    }
    logTouchPoint();
}

bool UITopPanel::isPanelTouched(size_t i) const {
    // The icon and the plus sign stand out over the panel's left end; a tap on them counts.
    return isTouched(panels_[i]) || isTouched(icons_[i]) || isTouched(pluses_[i]);
}

void UITopPanel::refresh() {
    // Comes before the loop so that the energy read there already includes the refill.
    refillEnergy();
    for (size_t i = 0; i < panels_.size(); ++i) {
        std::string now = formatText("%d", kPanels[i].value());
        if (numbers_[i]->getString() == now) continue;
        numbers_[i]->setString(now);
        // The scales are absolute, so a second change during the 0.8 s pulse still leaves the
        // panel at 1.0.
        panels_[i]->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.07f), ScaleTo::create(0.2f, 1.0f),
                             ScaleTo::create(0.2f, 1.07f), ScaleTo::create(0.2f, 1.0f)));
    }
}
