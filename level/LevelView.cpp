/*
 * Answers questions about the level on screen by looking up the running scene's kitchen layer and
 * its tagged children afresh on each call. A view stores only the kitchen pointer, so it sees
 * popups come and go but must not outlive that layer. Lookups that find no kitchen or popup give
 * nullptr, zero or false, so callers can ask at any moment.
 */
#include "level/LevelView.h"

#include <cstdio>

#include "content/TruckCatalogue.h"
#include "floor/CustOrderPopup.h"
#include "floor/FloorTags.h"
#include "screenkit/HintPopup.h"
#include "floor/LevelResultPopup.h"
#include "floor/LevelSuccess.h"
#include "floor/PATopPanel.h"
#include "floor/SecondChance.h"
#include "kitchen/TruckKitchen.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/progress_timer.h"
#include "scene/scene.h"
#include "screenkit/ZimoSprite.h"
#include "state/Globals.h"

namespace game {
namespace {

TruckKitchen* asKitchen(stove::Node* n) {
    return dynamic_cast<TruckKitchen*>(n);
}

PATopPanel* controllerOf(stove::Node* kitchen) {
    return kitchen ? kitchen->getChildByTag<PATopPanel>(FloorTag::Controller) : nullptr;
}

HintPopup* hintOf(stove::Node* kitchen) {
    return kitchen ? dynamic_cast<HintPopup*>(kitchen->getChildByTag(KitchenTag::Hint)) : nullptr;
}

}  // namespace

LevelView LevelView::running() {
    LevelView v;
    // Only direct children of the scene are checked, and if several were kitchens the last would
    // win. With no running scene the view stays empty.
    if (stove::Scene* scene = stove::director().getRunningScene())
        for (stove::Node* child : scene->getChildren())
            if (asKitchen(child)) v.kitchen_ = child;
    return v;
}

int LevelView::truck() const {
    return isPlaying() ? RunningTruck : 0;
}

const stove::Node* LevelView::station(int identity) const {
    TruckKitchen* k = asKitchen(kitchen_);
    return k ? k->getStation(identity) : nullptr;
}

const stove::Node* LevelView::stationAt(float x, float y) const {
    TruckKitchen* k = asKitchen(kitchen_);
    return k ? k->stationAt({x, y}) : nullptr;
}

const stove::Node* LevelView::progressRing(int identity) const {
    TruckKitchen* k = asKitchen(kitchen_);
    return k ? k->getProgressBack(identity) : nullptr;
}

bool LevelView::bubble(int place, Bubble& out) const {
    PATopPanel* c = controllerOf(kitchen_);
    // On every false return `out` is left untouched, so a reused Bubble still holds its earlier
    // values.
    if (!c || place < 0 || place > 3) return false;
    CustOrderPopup* b = c->getOrderPopup(place);
    if (!b) return false;
    out.panel = b->getPanel();
    out.patience = b->getProgressPercentage();
    for (int i = 0; i < 3; ++i) out.slots[i] = b->getSlot(i);
    return true;
}

int LevelView::dishOfPicture(const std::string& texture) const {
    // Searches the dish range by picture name and takes the first match. The empty check keeps a
    // node without a texture from matching a dish without a picture.
    for (int dish = ReceipeStart; dish <= ReceipeEnd; ++dish)
        if (!texture.empty() && getReceipeImageName(dish) == texture) return dish;
    return 0;
}

const stove::Node* LevelView::ruleIcon() const {
    PATopPanel* c = controllerOf(kitchen_);
    return c ? c->getSpecialTargetIcon() : nullptr;
}

const stove::Node* LevelView::hintRing() const {
    HintPopup* h = hintOf(kitchen_);
    return h ? h->getRing() : nullptr;
}

const stove::Node* LevelView::hintBackdrop() const {
    HintPopup* h = hintOf(kitchen_);
    return h ? h->getBackdrop() : nullptr;
}

const stove::Node* LevelView::hintHand() const {
    HintPopup* h = hintOf(kitchen_);
    return h ? h->getHand() : nullptr;
}

namespace {

SecondChance* offerOf(stove::Node* kitchen) {
    // The LevelResult tag is also looked up by score() for the final result popup, so the cast
    // tells an offer from a finished level.
    return kitchen ? dynamic_cast<SecondChance*>(kitchen->getChildByTag(FloorTag::LevelResult))
                   : nullptr;
}

}  // namespace

const stove::Node* LevelView::secondChanceUse() const {
    SecondChance* offer = offerOf(kitchen_);
    return offer ? offer->getUseButton() : nullptr;
}

int LevelView::secondChanceStock() const {
    SecondChance* offer = offerOf(kitchen_);
    if (!offer || !offer->getStockText()) return 0;
    int stock = 0;
    // The stock is parsed from the label, so "You have 3" gives 3. Rewording that text makes this
    // return 0, the same answer as having no offer.
    return std::sscanf(offer->getStockText()->getString().c_str(), "You have %d", &stock) == 1
               ? stock
               : 0;
}

LevelView::Score LevelView::score() const {
    Score s;
    if (!kitchen_) return s;
    // Only the first goal is reported; a level with no goals keeps type and target 0.
    s.goalType = LevelGoalType.empty() ? 0 : LevelGoalType[0];
    s.target = LevelGoalValue.empty() ? 0 : LevelGoalValue[0];
    PATopPanel* c = controllerOf(kitchen_);
    if (c) {
        s.served = c->getCustomersServed();
        s.lost = c->getCustomersLost();
    }
    stove::Node* result = kitchen_->getChildByTag(FloorTag::LevelResult);
    if (!result) result = kitchen_->getChildByTag(FloorTag::LevelLost);
    // An ended level takes its figures from the popup's record, while served and lost still come
    // from the controller. Any other node under the tag, such as a pending offer, falls through to
    // the controller's running totals.
    if (auto* popup = dynamic_cast<LevelResultPopup*>(result)) {
        s.ended = true;
        s.won = dynamic_cast<LevelSuccess*>(popup) != nullptr;
        const LevelRecord& r = popup->getRecord();
        s.progress = r.achieved;
        s.coins = r.totalCoins;
        s.maxCombo = r.maxCombo;
    } else if (c) {
        s.offered = offerOf(kitchen_) != nullptr;
        s.progress = c->getGoalProgress();
        s.coins = c->getTotalCoins();
        s.maxCombo = c->getMaxCombo();
    }
    return s;
}

}  // namespace game
