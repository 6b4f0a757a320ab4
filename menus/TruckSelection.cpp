/*
 * Shows one truck at a time from pictures stacked on the same spot, and turns a tap on it into the
 * running truck and an open level map. The page in view is held in counter, which the constructor
 * brings into range and turnPage() moves. An arrow's opacity doubles as its state, 255 meaning
 * usable. A tap is tried on the visible truck first, then on home, then on the arrows.
 */
#include "menus/TruckSelection.h"

#include <algorithm>

#include "action/actions.h"
#include "action/ease.h"
#include "bridge/CommonClass.h"
#include "content/TruckRegistry.h"
#include "menus/MainScreen.h"
#include "menus/UITopPanel.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/PopupLayer.h"
#include "screenkit/Sound.h"
#include "shops/MenuKit.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

using namespace stove;

namespace {
constexpr Vec2 kTruckAt{568, 312};
constexpr float kPageTurn = 0.7f;
}  // namespace

Scene* TruckSelection::createScene() {
    return sceneWith<TruckSelection>();
}

TruckSelection* TruckSelection::create() {
    return stove::create<TruckSelection>();
}

TruckSelection::TruckSelection() {
    // The main screen hides the banner when it is built, so it has to be asked for again here.
    CommonClass::ShowBannerAd();
    registerListeners({.swallow = false});
    // Added last (below), so that at the same z-order it and its popups lie above the truck's
    // tutorial hand.
    topPanel_ = UITopPanel::create();

    menuPicture(this, "TruckSelection_BG.png", {568, 320});
    menuPicture(this, "TruckSelection_BGUp.png", {568, 320}, 2);
    // Works together with the layer's own shift at the end: x comes out at 60 whatever WidthAdjust
    // is, while y rises by twice HeightAdjust. With adjustments of 40 and 20 the button lands at
    // 60, 620.
    home_ = menuPicture(this, "HomeBTN.png", {60 - WidthAdjust, 580 + HeightAdjust}, 10);
    next_ = menuPicture(this, "TruckSelection_NextBTN.png", {1050, 284}, 10);
    prev_ = menuPicture(this, "TruckSelection_PrevBTN.png", {69, 286}, 10);
    holder_ = Layer::create();
    addChild(holder_);
    for (int n = 1; n <= truckCount(); ++n) {
        // The result is used unchecked, so each number from 1 to truckCount() must be registered.
        const TruckPage& page = findTruck(n)->page;
        Sprite* truck = menuPicture(holder_, page.picture, kTruckAt);
        Size ts = truck->getContentSize();
        menuText(truck, page.caption, {ts.width / 2, ts.height + 30},
                 {.size = 50,
                  .box = {645, 100},
                  .color = {255, 15, 95, 255},
                  .outline = {255, 255, 255, 255},
                  .outlineWidth = 4});
        truck->setScale(0);
        trucks_.push_back(truck);
    }
    // Needs at least one page, since std::clamp requires its low bound not to exceed its high one.
    // With a single page both arrows end up dimmed.
    counter = std::clamp(counter, 1, pageCount());
    if (counter == 1) prev_->setOpacity(kArrowDimmed);
    if (counter == pageCount()) next_->setOpacity(kArrowDimmed);
    getTruck(counter)->setScale(1);

    // A one-time request: it is cleared as it is read, so the map opens by itself on this arrival
    // but not on the next.
    if (readBool(StoreKey::isLevelScreenOpen)) {
        saveBool(StoreKey::isLevelScreenOpen, false);
        topPanel_->PopupOpen(MenuTag::LevelMap);
    }
    if (!readBool(StoreKey::IsHandShow_Truckselection)) {
        saveBool(StoreKey::IsHandShow_Truckselection, true);
        HandIndication(this, kTruckAt, 100, 0, kHandName);
    }
    addChild(topPanel_, 100);
    setPosition(WidthAdjust, HeightAdjust);
}

bool TruckSelection::isActive(const Node* arrow) {
    return arrow->getOpacity() == 255;
}

bool TruckSelection::onTouchBegan(const Touch& touch) {
    storeTouchPoint(touch);
    for (int n = 1; n <= pageCount(); ++n) {
        Sprite* truck = getTruck(n);
        // Hidden pages have scale 0 and cannot be hit.
        if (truck->getScaleX() <= 0 || !isTouched(truck)) continue;
        HideHandIndication(this, kHandName);
        TapSound();
        TapEffect(truck);
        RunningTruck = n;
        topPanel_->PopupOpen(MenuTag::LevelMap);
        return true;
    }
    if (isTouched(home_)) {
        stopAllSound();
        TapSound();
        TapEffect(home_);
        touchListener_->setEnabled(false);
        unschedule("TouchOn");
        director().replaceScene(MainScreen::createScene(), 0.7f);
    } else if (isActive(next_) && isTouched(next_)) {
        TapSound();
        TapEffect(next_);
        turnPage(+1);
    } else if (isActive(prev_) && isTouched(prev_)) {
        TapSound();
        TapEffect(prev_);
        turnPage(-1);
    }
    return true;
}

// With three pages, a step of +1 from page 2 goes to 3, dims next and lights prev; a further +1
// clamps back to 3 and returns before anything moves.
void TruckSelection::turnPage(int step) {
    int from = counter;
    int to = std::clamp(counter + step, 1, pageCount());
    if (to == from) return;
    Touch_Method(kPageTurn);
    counter = to;
    next_->setOpacity(to == pageCount() ? kArrowDimmed : 255);
    prev_->setOpacity(to == 1 ? kArrowDimmed : 255);
    // The old truck shrinks for 0.3 s while the new one waits, then the new one grows for 0.3 s.
    // The 0.6 s total fits inside the kPageTurn lock.
    getTruck(from)->runAction(EaseBackIn::create(ScaleTo::create(0.3f, 0)));
    getTruck(to)->runAction(
        Sequence::create(DelayTime::create(0.3f), EaseBackOut::create(ScaleTo::create(0.3f, 1))));
}
