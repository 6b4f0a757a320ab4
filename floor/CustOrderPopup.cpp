/*
 * Shows one customer's order as up to three dishes beside a patience bar, and drives the
 * customer's mood from that bar. ActivateOrder() resets everything and fills the slots,
 * OrderShow() pops the panel open after the delay and starts the drain, and update() watches the
 * percentage and moves the mood from Normal to Sad to Angry, then to TimeOver(). Served dishes
 * leave through DeleteOrderItem(), whose animation ends in RearrangeItem(). Mood changes and the
 * customer's leaving are reported through level_ with the place index.
 */
#include "floor/CustOrderPopup.h"

#include "action/actions.h"
#include "action/ease.h"
#include "state/Globals.h"
#include "content/LevelSetup.h"
#include "content/TruckCatalogue.h"
#include "floor/FloorTags.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/ZimoSprite.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

using namespace stove;

namespace {

constexpr float kPanelPop = 0.15f;
// Slot heights and offsets from the panel centre by the number of dishes shown.
constexpr float kHeightOne = 55, kHeightTwo = 52, kHeightThree = 50;
constexpr float kOffsetTwo = 38, kOffsetThree = 60;

}  // namespace

CustOrderPopup* CustOrderPopup::createWithScene(int placeIndex, OrderBubbleLink level) {
    return stove::create<CustOrderPopup>(placeIndex, std::move(level));
}

CustOrderPopup::CustOrderPopup(int placeIndex, OrderBubbleLink level)
    : level_(std::move(level)), placeIndex_(placeIndex) {
    registerListeners({});
    container_ = Layer::create();
    addChild(container_);
    panel_ = Sprite::create("PAThinkingPanel.png");
    if (!panel_) panel_ = Sprite::createEmpty();
    // The panel starts shrunk to nothing; OrderShow() scales it up to 1 and PopupClose() back to
    // 0.
    panel_->setScale(0);
    container_->addChild(panel_);
    Size ps = panel_->getContentSize();
    for (auto& slot : slots_) {
        slot = ZimoSprite::create("T1_Rec_Juice.png");
        if (!slot) slot = ZimoSprite::create();
        slot->setAnchorPoint(Vec2(0.5f, 0.5f));
        // -1 marks a slot without a dish. The searches by recipe and RearrangeItem() rely on it.
        slot->setReceipe(-1);
        slot->setVisible(false);
        panel_->addChild(slot);
    }
    back_ = Sprite::create("PAThinkingPanelProgressBack.png");
    if (!back_) back_ = Sprite::createEmpty();
    back_->setPosition(ps.width - 15, ps.height / 2);
    panel_->addChild(back_);
    bar_ = ProgressTimer::create(Sprite::create("PAThinkingPanelProgressGreen.png"));
    bar_->setType(ProgressTimer::Type::Bar);
    bar_->setMidpoint(Vec2(0, 0));
    // Only the height changes, measured from the bottom, so the bar sinks as patience runs out.
    bar_->setBarChangeRate(Vec2(0, 1));
    bar_->setPercentage(0);
    Size bs = back_->getContentSize();
    bar_->setPosition(bs.width / 2, bs.height / 2);
    back_->addChild(bar_, 50);
    scheduleUpdate();
}

void CustOrderPopup::onTouchEnded(const Touch& touch) { storeTouchPoint(touch); }

Vec2 CustOrderPopup::panelCentre() const {
    Size s = panel_->getContentSize();
    return {s.width / 2 - 10, s.height / 2};
}

void CustOrderPopup::reportMood() {
    if (level_.moodChanged) level_.moodChanged(placeIndex_, mood_);
}

void CustOrderPopup::placeSlot(ZimoSprite* slot, Vec2 at, float height) {
    slot->setPosition(at);
    // The scale is worked out from the slot itself, so the slot must have its picture before this
    // is called.
    slot->setScale(getItemScale(slot, static_cast<int>(height)));
}

void CustOrderPopup::ActivateOrder(std::vector<int> order, float delay) {
    coins_ = 0;
    tips_ = 0;
    order_ = std::move(order);
    shown_ = false;
    active_ = true;
    finished_ = false;
    mood_ = Mood::Normal;
    // Picks the picture from mood_, so the mood has to be set first.
    ChangeProgressTexture();
    bar_->setScale(1);
    bar_->stopAllActions();
    // The bar is full but not yet draining: the wait before OrderShow() costs the customer no
    // patience.
    bar_->setPercentage(100);
    reportMood();

    for (ZimoSprite* slot : slots_) {
        slot->stopAllActions();
        slot->setVisible(false);
        slot->setReceipe(-1);
        slot->setScale(1);
    }
    Vec2 c = panelCentre();
    std::vector<std::pair<Vec2, float>> layout;
    // The first dish goes lowest. With the centre at y 100, two dishes sit at 62 and 138, three at
    // 40, 100 and 160. For any other number the layout stays empty and no slot is shown.
    switch (order_.size()) {
        case 1: layout = {{c, kHeightOne}}; break;
        case 2:
            layout = {{c - Vec2(0, kOffsetTwo), kHeightTwo}, {c + Vec2(0, kOffsetTwo), kHeightTwo}};
            break;
        case 3:
            layout = {{c - Vec2(0, kOffsetThree), kHeightThree},
                      {c, kHeightThree},
                      {c + Vec2(0, kOffsetThree), kHeightThree}};
            break;
        default: break;
    }
    for (size_t i = 0; i < layout.size(); ++i) {
        ZimoSprite* slot = slots_[i];
        slot->setTexture(getReceipeImageName(order_[i]));
        slot->setReceipe(order_[i]);
        slot->setVisible(true);
        placeSlot(slot, layout[i].first, layout[i].second);
    }

    // Drops a show still pending from an earlier order, which would open the panel too early for
    // this one.
    unschedule("OrderShow");
    scheduleOnce([this](float) { OrderShow(); }, delay, "OrderShow");
}

void CustOrderPopup::OrderShow() {
    shown_ = true;
    panel_->stopAllActions();
    panel_->runAction(EaseBackOut::create(ScaleTo::create(kPanelPop, 1.0f)));
    // While isHintAvailble is set the drain is not started here and the bar stays where it is.
    if (!isHintAvailble) startDrain();
}

void CustOrderPopup::startDrain() {
    bar_->stopAllActions();
    float p = bar_->getPercentage();
    // The time shrinks with what is left, so the bar sinks at the same speed after a stop: if
    // CustmerPation is 40, a full bar takes 40 s and one at 50 takes 20 s.
    bar_->runAction(ProgressTo::create(p * static_cast<float>(CustmerPation) / 100.0f, 0));
}

void CustOrderPopup::update(float) {
    float p = bar_->getPercentage();
    // Each step needs both the range and the mood before it, so it fires once, and one call takes
    // one step at most. At exactly 20 a Normal customer turns Sad in this call and Angry in the
    // next.
    if (p >= 20 && p <= 40 && mood_ == Mood::Normal) {
        mood_ = Mood::Sad;
        ChangeProgressTexture();
    } else if (p >= 10 && p <= 20 && mood_ == Mood::Sad) {
        mood_ = Mood::Angry;
        ChangeProgressTexture();
    } else if (p <= 0 && mood_ == Mood::Angry) {
        // Back to Normal before TimeOver(), so the bar resting at 0 matches no branch on later
        // frames and the customer leaves only once.
        mood_ = Mood::Normal;
        TimeOver();
    } else {
        return;
    }
    reportMood();
}

void CustOrderPopup::ChangeProgressTexture() {
    const char* image = nullptr;
    switch (mood_) {
        case Mood::Normal:
            // The Angry pulse runs forever; it must stop before the scale is set, or it would go
            // on changing it.
            back_->stopAllActions();
            back_->setScale(1);
            bar_->setScale(1);
            image = "PAThinkingPanelProgressGreen.png";
            break;
        case Mood::Sad:
            back_->stopAllActions();
            back_->setScale(1);
            image = "PAThinkingPanelProgressYellow.png";
            break;
        case Mood::Angry:
            back_->stopAllActions();
            back_->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.15f, 1.0f))));
            image = "PAThinkingPanelProgressRed.png";
            break;
        default: return;
    }
    // If the picture cannot be loaded the bar keeps the one it has.
    if (Sprite* s = Sprite::create(image)) bar_->setSprite(s);
}

void CustOrderPopup::ResetProgress() {
    mood_ = Mood::Normal;
    bar_->setPercentage(100);
    ChangeProgressTexture();
    bar_->setScale(1);
    bar_->stopAllActions();
    back_->stopAllActions();
    back_->setScale(1);
    // Starts from the 100 set above, so the customer gets the full waiting time again.
    if (!isHintAvailble) startDrain();
    reportMood();
}

// The percentage stays where it stopped, and a later startDrain() goes on from there.
void CustOrderPopup::PauseProgress() { bar_->stopAllActions(); }

float CustOrderPopup::getProgressPercentage() const { return bar_->getPercentage(); }

void CustOrderPopup::PopupClose() {
    back_->stopAllActions();
    back_->setScale(1);
    // With the drain stopped the percentage no longer falls, so a closed popup does not run on to
    // a timeout. The state flags are left to the caller.
    bar_->stopAllActions();
    panel_->stopAllActions();
    panel_->runAction(EaseBackOut::create(ScaleTo::create(kPanelPop, 0.0f)));
}

void CustOrderPopup::TimeOver() {
    finished_ = true;
    shown_ = false;
    PopupClose();
    // A show still pending would open the panel again after the customer has gone.
    unschedule("OrderShow");
    if (level_.customerGone) level_.customerGone(placeIndex_);
    // active_ and finished_ both stay true for these two seconds, then ResetPopup() clears them.
    scheduleOnce([this](float) { ResetPopup(); }, 2.0f, "ResetPopup");
}

void CustOrderPopup::ResetPopup() {
    active_ = false;
    finished_ = false;
    shown_ = false;
}

Vec2 CustOrderPopup::getItemPosi(int recipe) const {
    for (ZimoSprite* slot : slots_)
        if (slot->getReceipe() == recipe) return panel_->convertToWorldSpace(slot->getPosition());
    // Reached when no slot carries the recipe, for instance once the dish has been served.
    return {};
}

void CustOrderPopup::DeleteOrderItem(int recipe) {
    auto it = std::find(order_.begin(), order_.end(), recipe);
    if (it == order_.end()) return;
    ZimoSprite* slot = nullptr;
    for (ZimoSprite* s : slots_)
        if (s->getReceipe() == recipe) {
            slot = s;
            break;
        }
    if (!slot) return;
    // Removes one dish only: an order of the same recipe twice needs two calls. The order shrinks
    // at once, while the slots close up when the animation ends.
    order_.erase(it);
    // The tick mark pops over the dish, then the rest close up (0.75 s in all).
    slot->runAction(Sequence::create(
        DelayTime::create(0.25f), ScaleTo::create(0.1f, 0.0f), SetTexture::create("RightMark.png"),
        DelayTime::create(0.1f), EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)),
        DelayTime::create(0.1f), ScaleTo::create(0.1f, 0.0f), Hide::create(),
        CallFunc::create([this] { RearrangeItem(); })));
    // Freed at once although the tick is still playing, so a second call for the same recipe finds
    // the other slot and RearrangeItem() passes this one over.
    slot->setReceipe(-1);
}

void CustOrderPopup::RearrangeItem() {
    Vec2 c = panelCentre();
    // The size is read when the animation ends. If two of three dishes are served in quick
    // succession, the first callback may already find one left and centre it straight away.
    if (order_.size() == 2) {
        std::vector<ZimoSprite*> left;
        // The slots are taken in their own order, so the lower of the two remaining dishes stays
        // the lower one.
        for (ZimoSprite* s : slots_)
            if (s->getReceipe() != -1 && s->isVisible()) left.push_back(s);
        if (left.size() == 2) {
            placeSlot(left[0], c - Vec2(0, kOffsetTwo), kHeightTwo);
            placeSlot(left[1], c + Vec2(0, kOffsetTwo), kHeightTwo);
        }
    } else if (order_.size() == 1) {
        for (ZimoSprite* s : slots_)
            if (s->getReceipe() == order_[0]) {
                placeSlot(s, c, kHeightOne);
                break;
            }
    }
}

void CustOrderPopup::INCCustCoin(int coins) { coins_ += coins; }

void CustOrderPopup::INCCustTips(int tips) { tips_ += tips; }
