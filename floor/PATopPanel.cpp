/*
 * Runs the floor of one level: it lets customers in, hands them dishes, flies their pay to the
 * goal counter, drives the clock and ends the level. It reports events to rules_ and draws the
 * numbers rules_ gives back. Timed callbacks carry the flow: a poll fills free bubbles, a serve
 * books pay and combo, and a finished or lost customer schedules CheckLevelDone, which leads to
 * LevelDone and a popup. Bubbles answer through ChangeMood and RemoveCustomer. The kitchen's tree
 * is paused before a result popup is added, and resumeLevel sets it going again.
 */
#include "floor/PATopPanel.h"

#include <algorithm>
#include <cmath>

#include "action/actions.h"
#include "action/ease.h"
#include "content/ItemLevels.h"       // getActivityCoin
#include "content/LevelSetup.h"       // getGoalImageName
#include "content/TruckCatalogue.h"   // getIngrediance, getReceipeImageName
#include "core/log.h"
#include "core/random.h"
#include "floor/CustOrderPopup.h"
#include "floor/CustomerLayer.h"
#include "floor/FloorTags.h"
#include "floor/LevelFail.h"
#include "floor/LevelSuccess.h"
#include "floor/SecondChance.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"  // createLabel
#include "screenkit/HintPopup.h"
#include "screenkit/Sound.h"
#include "screenkit/TextFormat.h"
#include "screenkit/ZimoSprite.h"
#include "services/audio.h"
#include "state/Boosters.h"           // booster stock and switches, the level's record
#include "state/Globals.h"            // the level's goals and orders, HeightAdjust, CustomerPosi

using namespace stove;

namespace {

constexpr const char* kFont = "ARLRDBD.TTF";
// Indexed by place. The 250 between neighbours exceeds the widest label box of 220, which keeps
// labels of different places out of each other's way in clearRow.
constexpr Vec2 kBubblePlaces[4] = {{232, 490}, {482, 490}, {732, 490}, {982, 490}};
constexpr Vec2 kSpecialIconHome{801, 616};
// A pay label rises for 1 s and fades for 0.2 s; its rows are one label height apart.
constexpr float kLabelRiseSeconds = 1.0f;
constexpr float kLabelSeconds = 1.2f;
constexpr float kLabelRow = 45.0f;
// Highest a pay label may rise to (above it the level's top bar and booster buttons cover it)
// and lowest it may start (below it the counter hides it).
constexpr float kLabelCeiling = 590.0f;
constexpr float kLabelFloor = 395.0f;
// A label with no clear row waits in steps of this, at most this long.
constexpr float kLabelStagger = 0.25f;
constexpr float kLabelMaxWait = 4.0f;
constexpr int kPopupZ = 10000;

// A ProgressTimer over a picture; an empty timer when the picture is missing.
ProgressTimer* progressOver(const char* image, ProgressTimer::Type type) {
    ProgressTimer* t = ProgressTimer::create(Sprite::create(image));
    t->setType(type);
    return t;
}

Sprite* spriteOrEmpty(const std::string& image) {
    Sprite* s = image.empty() ? nullptr : Sprite::create(image);
    return s ? s : Sprite::createEmpty();
}

Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return {s.width / 2, s.height / 2};
}

// The level's goals as its setup left them (the second chance raises the limit in place).
LevelGoals goalsOfLevel() { return levelGoalsFrom(LevelGoalType, LevelGoalValue, MultiPlier); }

// Sets down whatever the frozen level has lifted above the rest (a dish on its way to the
// dustbin): drawn by its global z, it would lie over the popup that ends the level.
void setDownLifted(Node* node) {
    if (node->getGlobalZOrder() > 0) node->setGlobalZOrder(0);
    for (Node* child : node->getChildren()) setDownLifted(child);
}

}  // namespace

PATopPanel* PATopPanel::create(PlayareaKitchen& kitchen) {
    return stove::create<PATopPanel>(kitchen);
}

// The order of building matters: updateTargetValue writes to the goal label, the limit label and
// the bar, so it follows them. customers_ is made last although the bubbles' callbacks use it, so
// no bubble may report before the constructor is done.
PATopPanel::PATopPanel(PlayareaKitchen& kitchen)
    : kitchen_(kitchen), rules_(goalsOfLevel()) {
    registerListeners({});
    // The level's own time: it stands still whenever the panel (and so every label) is paused.
    schedule([this](float dt) {
        labelClock_ += dt;
        if (rules_.advance(dt)) comboSteps_->setPercentage(0);
    }, "LevelClock");

    topLayer_ = Layer::create();
    topLayer_->setPosition(0, HeightAdjust);
    addChild(topLayer_);

    goalBack_ = spriteOrEmpty("PATopPanelProgressBack.png");
    goalBack_->setPosition(538, 618);
    topLayer_->addChild(goalBack_);
    goalBar_ = progressOver("PATopPanelProgress.png", ProgressTimer::Type::Bar);
    goalBar_->setPosition(128, 20);
    goalBar_->setMidpoint(Vec2(0, 0.5f));
    goalBar_->setBarChangeRate(Vec2(1, 0));
    goalBar_->setPercentage(0);
    goalBack_->addChild(goalBar_);
    goalLabel_ = createLabel(goalBack_, "0/0", kFont, centreOf(goalBack_) + Vec2(5, 1), 25,
                             Size(87, 25), Color4B(255, 255, 255, 255), 1);
    goalLabel_->enableOutline(Color4B(0, 0, 0, 255), 2);
    const LevelGoals& goals = rules_.goals();
    if (Sprite* icon = Sprite::create(getGoalImageName(goals.mainType))) {
        icon->setPosition(45, goalBack_->getContentSize().height / 2);
        icon->setScale(0.42f);
        goalBack_->addChild(icon, 2);
    }

    if (Sprite* back = Sprite::create("PATopPanelSecondBackPanel.png")) {
        back->setPosition(366, 617);
        topLayer_->addChild(back);
    }
    if (Sprite* icon = Sprite::create(getGoalImageName(goals.secondType))) {
        icon->setPosition(348, 617);
        icon->setScale(0.32f);
        topLayer_->addChild(icon);
    }
    // Red digits read on the dark pill only when lit up and ringed in white.
    secondLabel_ = createLabel(topLayer_, "0", kFont, Vec2(378, 617), 25, Size(36, 25),
                               Color4B(255, 92, 80, 255), 1);
    secondLabel_->enableOutline(Color4B(255, 255, 255, 255), 2);
    secondLabel_->enableBold();

    comboFrame_ = spriteOrEmpty("PA_Combo1.png");
    comboFrame_->setPosition(711, 618);
    topLayer_->addChild(comboFrame_);
    Vec2 mid = centreOf(comboFrame_);
    comboWindow_ = progressOver("PA_Combo2.png", ProgressTimer::Type::Radial);
    comboWindow_->setMidpoint(Vec2(0.5f, 0.5f));
    comboWindow_->setPercentage(0);
    comboWindow_->setPosition(mid);
    comboFrame_->addChild(comboWindow_, 50);
    if (Sprite* face = Sprite::create("PA_Combo3.png")) {
        face->setPosition(mid);
        comboFrame_->addChild(face, 50);
    }
    comboSteps_ = progressOver("PA_Combo4.png", ProgressTimer::Type::Radial);
    comboSteps_->setPercentage(0);
    comboSteps_->setPosition(mid);
    comboFrame_->addChild(comboSteps_, 50);
    if (Sprite* word = Sprite::create("PA_Combo5.png")) {
        word->setPosition(mid);
        comboFrame_->addChild(word, 50);
    }

    // specialIcon_ stays null in a level without a rule and also when its picture is missing;
    // flyRuleIcon has a path for that.
    if (goals.rule != 0) {
        specialIcon_ = Sprite::create(getGoalImageName(goals.rule));
        if (specialIcon_) {
            specialIcon_->setPosition(kSpecialIconHome);
            specialIcon_->setScale(0.7f);
            topLayer_->addChild(specialIcon_);
        }
    }

    updateTargetValue(false);

    CreateCustomerOrder();
    customers_ = CustomerLayer::create();
    addChild(customers_, 1);
}

void PATopPanel::onTouchEnded(const Touch& touch) { storeTouchPoint(touch); }

// The guard shared by CheckLevelDone, LevelDone and SpecialTargetFail: a check still pending when
// the level has ended must not open a second popup over the first. A pause popup holds them back
// as well.
bool PATopPanel::resultPopupShown() const {
    Node* k = kitchen();
    if (!k) return false;
    return k->getChildByTag(FloorTag::LevelResult) || k->getChildByTag(FloorTag::LevelLost) ||
           k->getChildByTag(FloorTag::Pause);
}

// ---- Top panel --------------------------------------------------------------------------------

void PATopPanel::updateTargetValue(bool bump) {
    const int progress = rules_.progress(), target = rules_.goals().target;
    goalLabel_->setString(formatText("%d/%d", progress, target));
    secondLabel_->setString(formatText("%d", rules_.left()));
    // 150 of 400 gives 37.5 percent; a target of 0 shows an empty bar instead of dividing by zero.
    goalBar_->setPercentage(target > 0 ? progress * 100.0f / target : 0.0f);
    if (bump && goalLabel_->getNumberOfRunningActions() == 0) {
        goalLabel_->runAction(Repeat::create(
            Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)), 3));
    }
}

// ---- Arrivals ---------------------------------------------------------------------------------

void PATopPanel::CreateCustomerOrder() {
    for (int p = 0; p < 4; ++p) {
        CustOrderPopup* b = CustOrderPopup::createWithScene(
            p, {.moodChanged = [this](int place, int mood) { ChangeMood(place, mood); },
                .customerGone = [this](int place) { RemoveCustomer(place); }});
        b->setPosition(kBubblePlaces[p]);
        addChild(b, 2);
        bubbles_[static_cast<size_t>(p)] = b;
    }
    // placeOrder_ decides which free place fills first. It has to hold all of 0 to 3, since
    // getEmptySpace looks at no place outside it.
    if (stove::random().uniformInt(1, 2) == 1) placeOrder_ = {2, 1, 0, 3};
    else placeOrder_ = {0, 2, 1, 3};
    shuffleRandomTimes(placeOrder_);
}

// The finished check keeps a place taken while its served customer is still on the way out.
// Returns -1 when no place is free.
int PATopPanel::getEmptySpace() const {
    for (int p : placeOrder_) {
        const CustOrderPopup* b = bubbles_[static_cast<size_t>(p)];
        if (!b->isActive() && !b->isFinished() && !b->isShown()) return p;
    }
    return -1;
}

// Starts the arrivals and the clock. ready_ is one permit, not a count: the 0.1 s poll spends it
// on one customer, and permits falling due while the places are full do not add up. It is set at
// once, so the first customer does not wait for FirstCustomerComeTime.
void PATopPanel::PlayareaHintOverCallBack() {
    orderIndex_ = 0;
    ready_ = true;
    schedule([this](float) { getCustReadyToCome(); }, NextCustomerComeTime, kRepeatForever,
             FirstCustomerComeTime, "getCustReadyToCome");
    schedule([this](float) { CallGeneratedCustomer(); }, 0.1f, "CallGeneratedCustomer");
    scheduleOnce([this](float) { StartTimer(); }, 1.0f, "StartTimer");
}

void PATopPanel::getCustReadyToCome() { ready_ = true; }

// A failed try leaves ready_ set, so the next poll tries again 0.1 s later; the permit is spent
// only when a customer is really placed.
void PATopPanel::CallGeneratedCustomer() {
    if (!ready_ || !rules_.mayCallCustomer()) return;
    int place = getEmptySpace();
    int figure = customers_->getNextCustomer();
    // An empty order counts as the end of the list too. This poll sends nobody; the next begins
    // with order 0.
    if (orderIndex_ < 0 || orderIndex_ >= static_cast<int>(CustOrderV.size()) ||
        CustOrderV[static_cast<size_t>(orderIndex_)].empty()) {
        // The level's list has run out: it starts again from the top.
        orderIndex_ = 0;
        return;
    }
    if (place < 0 || figure < 0 || CustomerPosi.size() < 3) return;
    ready_ = false;
    float x = CustomerPosi[static_cast<size_t>(place)].x;
    // The time grows with the distance from x = -500, so everyone walks at one speed, set by place
    // 2 taking 4 s. With place 2 at x 700 and this one at 400 it is 900 * 4 / 1200 = 3 s. Bubble
    // and figure get the same value.
    float walk = (x + 500) * 4 / (CustomerPosi[2].x + 500);
    bubbles_[static_cast<size_t>(place)]->ActivateOrder(CustOrderV[static_cast<size_t>(orderIndex_)],
                                                       walk);
    customers_->CreateCustomer(figure, place, walk);
    ++orderIndex_;
    rules_.customerSent();
}

// ---- Serving ----------------------------------------------------------------------------------

std::vector<CustOrderPopup*> PATopPanel::waitingCustomers() const {
    std::vector<CustOrderPopup*> out;
    for (CustOrderPopup* b : bubbles_)
        if (b->isActive() && b->isShown() && !b->isFinished()) out.push_back(b);
    // Lowest progress first; the stable sort leaves equal ones in place order. ServeCustomer and
    // UseBooster rely on this to choose whom to help first.
    std::stable_sort(out.begin(), out.end(), [](CustOrderPopup* a, CustOrderPopup* b) {
        return a->getProgressPercentage() < b->getProgressPercentage();
    });
    return out;
}

// Gives the dish to the first waiting customer whose order holds its recipe. Pay is booked at once
// in serveDish; the flying copy is only a picture and its landing triggers nothing. False means
// nobody wanted the dish and no pay was booked.
bool PATopPanel::ServeCustomer(ZimoSprite* dish, Node* kitchenLayer) {
    int recipe = dish ? dish->getReceipe() : -1;
    CustOrderPopup* chosen = nullptr;
    for (CustOrderPopup* b : waitingCustomers()) {
        auto order = b->getActivityList();
        if (std::find(order.begin(), order.end(), recipe) != order.end()) {
            chosen = b;
            break;
        }
    }
    if (!chosen) {
        stove::log("Item Not available in all thinking");
        return false;
    }
    // The dish flies from the station to its picture in the bubble.
    Node* layer = kitchenLayer ? kitchenLayer : kitchen();
    if (layer && dish->getParent()) {
        if (Sprite* copy = Sprite::create(getReceipeImageName(recipe))) {
            Vec2 from = layer->convertToNodeSpace(dish->getParent()->convertToWorldSpace(dish->getPosition()));
            Vec2 to = layer->convertToNodeSpace(chosen->getItemPosi(recipe));
            copy->setPosition(from);
            copy->setScale(2);
            layer->addChild(copy, 100);
            copy->runAction(Sequence::create(JumpTo::create(0.3f, to, 50, 1), RemoveSelf::create()));
        }
    }
    serveDish(chosen, recipe);
    return true;
}

// The path of one dish, shared by ServeCustomer and the serving boosters. Order matters: the pay
// is added to the bubble before completeCustomer reads it, and the item's position is read before
// DeleteOrderItem takes the item out.
void PATopPanel::serveDish(CustOrderPopup* b, int recipe) {
    const LevelRules::DishPay pay = rules_.serveDish(
        getActivityCoin(recipe), static_cast<int>(getIngrediance(RunningTruck, recipe, false).size()),
        b->getCustMood() == Mood::Angry, isEnableBooster(BoosterId::DoubleCoin));
    b->INCCustTips(pay.tips);
    b->INCCustCoin(pay.coins);
    DishCollect(convertToNodeSpace(b->getItemPosi(recipe)));
    AddCombo(b->getPosition());
    b->DeleteOrderItem(recipe);
    stopSound(sparkleSound_);
    sparkleSound_ = playSound("FoodGiveSparkle.mp3", false);
    if (b->getActivityList().empty()) completeCustomer(b);
    else b->ResetProgress();
}

// Pays out, counts the customer as left and as served, and starts the way out. Lost customers are
// counted as left in RemoveCustomer instead, so one departure must not pass through both.
void PATopPanel::completeCustomer(CustOrderPopup* b) {
    CoinCollect(b->getPosition(), b->getCustCoin(), b->getCustTips());
    LikeCollect(b->getPosition());
    increaseCustomerGoalValue();
    rules_.customerServed();
    b->setFinished(true);
    b->PauseProgress();
    int place = b->getOrderIndex();
    float free = static_cast<float>(stove::random().uniformReal(2.5, 3.0));
    // The bubble closes at 0.6 s, the customer is sent out at 0.7 s, and the bubble is reset 2.5
    // to 3 s after that.
    b->runAction(Sequence::create(
        DelayTime::create(0.6f), CallFunc::create([b] { b->PopupClose(); }), DelayTime::create(0.1f),
        CallFunc::create([this, place] { customers_->CustomeOut(place); }), DelayTime::create(free),
        CallFunc::create([b] { b->ResetPopup(); })));
    // Late enough for the pay to land first. From the rightmost place at (982, 490), with
    // HeightAdjust 0, the flight takes about 535 / 300 = 1.78 s, and coinsLanded follows 0.33 s
    // later, at 2.11 s.
    scheduleOnce([this](float) { CheckLevelDone(); }, 2.5f, "CheckLevelDone");
}

// ---- Pay and goals ----------------------------------------------------------------------------

float PATopPanel::flyGoalIcon(int goalType, Vec2 start, float delay, std::function<void()> landed) {
    // The icon is a child of the panel, while the counter hangs in topLayer_, which is shifted by
    // HeightAdjust; hence the sum.
    Vec2 end(463, 618 + HeightAdjust);
    float distance = start.distance(end);
    float a;
    // A start almost at the counter still flies for 150 / 300 = 0.5 s.
    if (distance < 100) {
        distance = 150;
        a = 100;
    } else {
        a = static_cast<float>(stove::random().uniformInt(100, 120));
    }
    float b = static_cast<float>(stove::random().uniformInt(-50, 50));
    // 300 units a second. The returned time leaves delay out, so a caller that staggers icons has
    // to add it.
    float time = distance / 300;
    Sprite* icon = Sprite::create(getGoalImageName(goalType));
    if (!icon) {
        // Without its picture the goal still counts when the icon would have landed.
        scheduleOnce([landed](float) { if (landed) landed(); }, delay + time,
                     formatText("GoalIcon%d", ++payouts_));
        return time;
    }
    BezierConfig path{start, Vec2(463 - a, start.y + (end.y - start.y) / 2 + b), end};
    icon->setPosition(start);
    icon->setScale(0.45f);
    icon->setVisible(false);
    addChild(icon, 199);
    icon->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                     EaseInOut::create(BezierTo::create(time, path), 2.0f),
                                     CallFunc::create([landed] { if (landed) landed(); }),
                                     RemoveSelf::create()));
    return time;
}

// Finds a height and start time at which the label meets no other, and books them in rising_.
// Times run on labelClock_, which stops while the panel is paused. Example with HeightAdjust 0, y
// 490 and no other labels: tips rising 40 take 490 at 0.3 s. The coins label rising 60 finds 535
// too high, 400 too low, and 490 and 445 in conflict until it waits 1 s; then it takes 445.
PATopPanel::LabelPlace PATopPanel::clearRow(Vec2 at, float width, float delay, float rise) {
    const double now = labelClock_;
    std::erase_if(rising_, [now](const RisingLabel& l) { return l.shownAt + kLabelSeconds < now; });
    auto heightAt = [](float y, double shown, float r, double t) {
        return y + r * static_cast<float>(std::clamp((t - shown) / kLabelRiseSeconds, 0.0, 1.0));
    };
    auto clear = [&](float y, double shownAt) {
        // Between the counter (which would hide it) and the top bar (which would cover it).
        if (y - kLabelRow / 2 < kLabelFloor + HeightAdjust) return false;
        if (y + rise + kLabelRow / 2 > kLabelCeiling + HeightAdjust) return false;
        for (const RisingLabel& l : rising_) {
            // Boxes at least half of each width apart cannot touch: 202.5 for widths of 185 and
            // 220.
            if (std::fabs(l.start.x - at.x) >= (l.width + width) / 2) continue;
            // Only the time both are on show matters, from the later start to the earlier end. If
            // there is none, the loop does not run and the row is clear.
            const double from = std::max(l.shownAt, shownAt);
            const double to = std::min(l.shownAt, shownAt) + kLabelSeconds;
            // Both paths are straight rises: looking every 1/20 s finds any crossing.
            for (double t = from; t <= to + 1e-9; t += 0.05)
                if (std::fabs(heightAt(y, shownAt, rise, t) -
                              heightAt(l.start.y, l.shownAt, l.rise, t)) < kLabelRow)
                    return false;
        }
        return true;
    };
    // The spot itself, then one row up, one down, two up, two down; when every row is taken,
    // the same a little later, once the labels before it have risen out of the way.
    for (float wait = 0.0f; wait <= kLabelMaxWait + 1e-4f; wait += kLabelStagger) {
        const double shownAt = now + delay + wait;
        // i from 0 to 6 tries the offsets 0, 45, -45, 90, -90, 135 and -135.
        for (int i = 0; i < 7; ++i) {
            const float step = kLabelRow * static_cast<float>((i + 1) / 2);
            const float y = i == 0 ? at.y : at.y + (i % 2 == 1 ? step : -step);
            if (!clear(y, shownAt)) continue;
            // Booked before the label exists, so the next call, even in the same frame, steers
            // around it.
            rising_.push_back({Vec2(at.x, y), width, shownAt, rise});
            return {Vec2(at.x, y), delay + wait};
        }
    }
    // A crowd beyond any stagger: the label goes where it was asked to.
    rising_.push_back({at, width, now + delay, rise});
    return {at, delay};
}

// The animation starts after the delay clearRow returns, not the one passed in, or the label would
// miss its booked slot. Its 1 s rise and 0.2 s fade make up the 1.2 s clearRow counts on.
void PATopPanel::floatingLabel(const std::string& text, Color4B color, Size box, Vec2 at,
                               float delay, float rise) {
    const LabelPlace place = clearRow(at, box.width, delay, rise);
    Label* label = createLabel(this, text, kFont, place.at, 45, box, color, 200);
    // A thick dark ring keeps the bright words readable over the pale sky as over the counter.
    label->enableOutline(Color4B(40, 16, 8, 255), 4);
    label->enableBold();
    label->setScale(0);
    label->setVisible(false);
    label->runAction(
        Sequence::create(DelayTime::create(place.delay), Show::create(),
                         Spawn::create(EaseBounceOut::create(ScaleTo::create(0.5f, 1.0f)),
                                       MoveBy::create(kLabelRiseSeconds, Vec2(0, rise))),
                         FadeOut::create(kLabelSeconds - kLabelRiseSeconds), RemoveSelf::create()));
}

// The count grows when the icon lands, not when the dish is given.
void PATopPanel::DishCollect(Vec2 point) {
    if (rules_.goals().mainType != GoalType::Dishes) return;
    flyGoalIcon(GoalType::Dishes, point + Vec2(0, 30), 0, [this] {
        rules_.goalIconLanded();
        updateTargetValue(true);
    });
}

void PATopPanel::LikeCollect(Vec2 point) {
    if (rules_.goals().mainType != GoalType::Likes) return;
    flyGoalIcon(GoalType::Likes, point, 0, [this] {
        rules_.goalIconLanded();
        updateTargetValue(true);
    });
}

// The coins label leaves tips out, but the goal grows by both: 30 coins and 4 tips show as two
// labels and land as 34. customerPaid has to run in other kinds of level too, since it books the
// pay there; it then returns false and no coins fly.
void PATopPanel::CoinCollect(Vec2 point, int coins, int tips) {
    if (tips >= 1)
        floatingLabel(formatText("%d Tips", tips), Color4B(255, 165, 0, 255), Size(185, 45), point, 0.3f,
                      40);
    if (!rules_.customerPaid(coins, tips)) return;
    floatingLabel(formatText("%d Coins", coins), Color4B(255, 0, 255, 255), Size(185, 45), point, 0,
                  60);
    // The four icons cover one distance and so share one flight time. The last starts 0.3 s late,
    // so adding 0.33 s makes the counter grow just after it lands.
    float flight = 0;
    for (int i = 0; i < 4; ++i) flight = flyGoalIcon(GoalType::Coins, point, i * 0.1f, nullptr);
    int amount = coins + tips;
    // One key per pay-out: two customers paying close together both count.
    scheduleOnce([this, amount](float) {
        rules_.coinsLanded(amount);
        updateTargetValue(true);
    }, flight + 0.33f, formatText("CoinCollect%d", ++payouts_));
}

void PATopPanel::AddCombo(Vec2 point) {
    if (!rules_.countsCombos()) return;
    const LevelRules::ComboStep step = rules_.comboServe(isEnableBooster(BoosterId::DoubleCoin));
    // The ring shows the window running down; the rules end the combo when it is empty.
    comboWindow_->stopAllActions();
    comboWindow_->setPercentage(100);
    comboWindow_->runAction(ProgressTo::create(static_cast<float>(LevelRules::kComboWindow), 0));
    // Each serve fills a fifth of the ring: 3 give 60 percent, 5 the whole.
    comboSteps_->setPercentage(step.count * 20.0f);
    // From 3 on there is a prize, which the rules have already put into the goal; the counter's
    // text follows 0.5 s later.
    if (step.count < 3) return;
    floatingLabel(formatText("%d Combo", step.count), Color4B(0, 255, 0, 255), Size(220, 45),
                  point - Vec2(0, 40), 0, 60);
    scheduleOnce([this](float) { updateTargetValue(false); }, 0.5f, "ComboUpdate");
}

void PATopPanel::increaseCustomerGoalValue() {
    rules_.customerLeft();
    if (rules_.goals().limitCounts && rules_.countsCustomers())
        secondLabel_->setString(formatText("%d", rules_.left()));
}

// ---- The clock --------------------------------------------------------------------------------

void PATopPanel::StartTimer() {
    if (!rules_.startClock()) return;
    schedule([this](float) { Timer(); }, 1.0f, "Timer");
}

void PATopPanel::Timer() {
    const LevelRules::ClockTick tick = rules_.clockSecond();
    if (tick.ranOut) {
        unschedule("Timer");
        // RemoveCustomer reads countLoss_, so a bubble without an unserved customer does not count
        // as a loss. It returns to true after the loop, because customers who lose patience by
        // themselves do count.
        for (CustOrderPopup* b : bubbles_) {
            // Only a customer still waiting for dishes goes away unserved.
            countLoss_ = b->isActive() && !b->isFinished();
            b->TimeOver();
        }
        countLoss_ = true;
    }
    if (tick.warn) {
        playSound("TimerSound.mp3", false);
        secondLabel_->runAction(
            Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f)));
    }
    secondLabel_->setString(formatText("%d", tick.left));
}

// ---- The level's end --------------------------------------------------------------------------

void PATopPanel::CheckLevelDone() {
    // Scheduled after each departure. Time running out ends the level whatever the bubbles show.
    // Otherwise a bubble that is active, shown and unfinished holds the end back, and the rules
    // must also say that all customers are done.
    if (resultPopupShown()) return;
    if (rules_.timeIsUp()) {
        scheduleOnce([this](float) { LevelDone(); }, 1.0f, "LevelDone");
        return;
    }
    for (CustOrderPopup* b : bubbles_)
        if (!(b->isFinished() || !b->isActive() || !b->isShown())) return;
    if (!rules_.allCustomersDone()) return;
    // Starts the wait over, so the latest departure gets its full 1.5 s.
    unschedule("LevelDone");
    scheduleOnce([this](float) { LevelDone(); }, 1.5f, "LevelDone");
}

// The level is paused before the popup is added: pauseLevel goes through the kitchen's children
// and would freeze a popup already among them. SecondChance is handed neither reason nor record,
// so both are stored before it opens.
void PATopPanel::LevelDone() {
    if (resultPopupShown()) return;
    setFailReason(rules_.failReasonAtEnd());
    writeLevelRecord();
    pauseLevel();
    if (!rules_.won()) openSecondChance();
    else placeResultPopup(LevelSuccess::create(levelRecord()), FloorTag::LevelResult);
}

void PATopPanel::writeLevelRecord() {
    saveLevelRecord(levelRecord());
}

// Lifted nodes are lowered before the popup is added, so the popup's own nodes keep their z. The
// tag is what resultPopupShown looks for.
void PATopPanel::placeResultPopup(Node* popup, int tag) {
    Node* k = kitchen();
    if (!k || !popup) return;
    setDownLifted(k);
    k->addChild(popup, kPopupZ, tag);
}

void PATopPanel::openSecondChance() {
    // The offer to continue; declining it leads to the level-lost popup.
    placeResultPopup(SecondChance::create({.resumePlay = [this] { ResumeLevelAfterFail(); },
                                           .levelLost = [this] { OpenLevelFail(); }}),
                     FloorTag::LevelResult);
}

void PATopPanel::OpenLevelFail() {
    placeResultPopup(LevelFail::create(levelRecord()), FloorTag::LevelLost);
}

void PATopPanel::pauseLevel() {
    if (Node* k = kitchen()) HideAllNoSpace(k);
    audio().pauseAll();
    if (Node* k = kitchen()) PauseAllChild(k, true);
}

void PATopPanel::resumeLevel() {
    audio().resumeAll();
    if (Node* k = kitchen()) PauseAllChild(k, false);
}

// The hint joins the tree before ShowHint, because converting the world point depends on where the
// hint stands under the kitchen.
HintPopup* PATopPanel::spotlight(Vec2 worldPoint, float scaleX, float scaleY) {
    HintPopup* hint = HintPopup::create();
    if (Node* k = kitchen()) k->addChild(hint, kPopupZ);
    hint->ShowHint(scaleX, scaleY, hint->convertToNodeSpace(worldPoint), true, false, true, true);
    return hint;
}

// Takes the rule's icon to the spot and back, then calls afterReturn. The steps of 0.5, 1, 1 and 1
// s add up to the 3.5 s waited without an icon. Call it with the level paused and the hint added
// after the pause, so that the hint's actions run.
void PATopPanel::flyRuleIcon(HintPopup* hint, Vec2 worldPoint, std::function<void()> afterReturn) {
    if (!specialIcon_) {
        // No icon to fly: the spotlight stays as long as the flight would take.
        hint->runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create(afterReturn)));
        return;
    }
    // The icon belongs to the paused level: it alone keeps moving.
    specialIcon_->resume();
    specialIcon_->setGlobalZOrder(10);
    Vec2 there = topLayer_->convertToNodeSpace(worldPoint);
    specialIcon_->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveTo::create(1.0f, there), DelayTime::create(1.0f),
        MoveTo::create(1.0f, kSpecialIconHome), CallFunc::create([this, afterReturn] {
            // Put back before afterReturn, which may open a popup that the icon would otherwise
            // cover.
            specialIcon_->setGlobalZOrder(0);
            afterReturn();
        })));
}

void PATopPanel::RemoveCustomer(int place) {
    CustOrderPopup* b = (place >= 0 && place < 4) ? bubbles_[static_cast<size_t>(place)] : nullptr;
    if (!rules_.customerGaveUp(b && b->isActive(), countLoss_)) {
        customers_->CustomeOut(place);
        increaseCustomerGoalValue();
        scheduleOnce([this](float) { CheckLevelDone(); }, 1.0f, "CheckLevelDone");
        return;
    }
    // Using b from here on relies on customerGaveUp answering true only for a customer who was
    // there. The departure itself is counted after the icon's flight.
    pauseLevel();
    HintPopup* hint = spotlight(convertToWorldSpace(b->getPosition()), 1.1f, 1.2f);
    flyRuleIcon(hint, convertToWorldSpace(b->getPosition()), [this, place, hint] {
        hint->removeFromParent();
        resumeLevel();
        customers_->CustomeOut(place);
        increaseCustomerGoalValue();
        // The rule's failure at 0.9 s comes ahead of this check at 1 s, so the broken rule decides
        // how the level ends.
        scheduleOnce([this](float) { CheckLevelDone(); }, 1.0f, "CheckLevelDone");
        scheduleOnce([this](float) { SpecialTargetFail(Vec2()); }, 0.9f, "KeepCustomersFail");
    });
}

// Ends the level over a broken rule. The dustbin and burnt-food rules first light up the spot,
// given in the kitchen's space. The keep-everyone rule has had its showing in RemoveCustomer, so
// it passes an empty point and goes straight to the offer.
void PATopPanel::SpecialTargetFail(Vec2 where) {
    if (resultPopupShown()) return;
    setFailReason(rules_.ruleBroken());
    // The lost popup shows this level's progress, not the record of the level before.
    writeLevelRecord();
    const int rule = rules_.goals().rule;
    if (rule != GoalType::NoDustbin && rule != GoalType::NoBurn) {
        pauseLevel();
        openSecondChance();
        return;
    }
    pauseLevel();
    Node* k = kitchen();
    Vec2 worldPoint = k ? k->convertToWorldSpace(where) : where;
    HintPopup* hint = spotlight(worldPoint, 0.8f, 0.9f);
    flyRuleIcon(hint, worldPoint, [this, hint] {
        // The hint is removed last, as the action running this callback belongs to it.
        hint->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, hint] {
                                             openSecondChance();
                                             hint->removeFromParent();
                                         })));
    });
}

// ---- Boosters and pausing ---------------------------------------------------------------------

void PATopPanel::addParticle(const char* plist, Vec2 at) {
    if (ParticleSystem* p = ParticleSystem::create(plist)) {
        p->setPosition(at);
        p->setAutoRemoveOnFinish(true);
        addChild(p, 300);
    }
}

// The booster is spent only after someone was helped, so a tap with no fitting customer costs
// nothing. MagicServe serves all waiting customers, InstaServe just the one with the lowest
// progress.
void PATopPanel::UseBooster(int boosterId) {
    if (getBoosterCounter(boosterId) <= 0) return;
    if (boosterId == BoosterId::MagicServe || boosterId == BoosterId::InstaServe) {
        std::vector<CustOrderPopup*> targets = waitingCustomers();
        if (targets.empty()) return;
        if (boosterId == BoosterId::InstaServe) targets.resize(1);
        bool served = false;
        for (CustOrderPopup* b : targets) {
            b->PauseProgress();
            for (int recipe : b->getActivityList()) {
                serveDish(b, recipe);
                addParticle("ServeCustmerOarticle.plist", b->getPosition() - Vec2(0, 25));
                served = true;
            }
        }
        if (!served) return;
        DECBooster(boosterId, 1);
        scheduleOnce([this](float) { CheckLevelDone(); }, 2.5f, "CheckLevelDone");
    } else if (boosterId == BoosterId::Candy) {
        CustOrderPopup* target = nullptr;
        for (CustOrderPopup* b : waitingCustomers()) {
            // From 97 percent a bar counts as full. The list runs from low to high, so if the
            // first customer is that full, nobody is lower and the candy is kept.
            if (b->getProgressPercentage() < 97) {
                target = b;
                break;
            }
        }
        if (!target) return;
        target->PauseProgress();
        target->ResetProgress();
        DECBooster(BoosterId::Candy, 1);
        addParticle("ProgressFillParticle.plist", target->getPosition() + Vec2(45, 0));
    }
}

// Resuming keeps no memory of what was paused before: it wakes the node and all its descendants.
void PATopPanel::PauseAllChild(Node* node, bool pause) {
    if (!node) return;
    if (pause) node->pause();
    else node->resume();
    for (Node* child : node->getChildren()) PauseAllChild(child, pause);
}

void PATopPanel::PauseAllActivity() {
    audio().pauseAll();
    if (Node* k = kitchen()) PauseAllChild(k, true);
}

void PATopPanel::ResumeAllActivity() { resumeLevel(); }

// The callbacks hold this, so they must not be called once the panel is gone.
BoosterBarLink PATopPanel::boosterBarLink() {
    return {.kitchenNode = [this] { return kitchen(); },
            .pausePlay = [this] { PauseAllActivity(); },
            .resumePlay = [this] { ResumeAllActivity(); },
            .startHints = [this] { StartHint(); },
            .useBooster = [this](int id) { UseBooster(id); }};
}

void PATopPanel::StartHint() {
    kitchen_.CheckHint();
}

void PATopPanel::ChangeMood(int place, int mood) { customers_->ChangeMood(place, mood); }

// Continues a lost level. The goals are read afresh because the second chance raises the global
// values, while rules_ still holds the old ones. ready_ is taken back so that nobody arrives
// before the next getCustReadyToCome.
void PATopPanel::ResumeLevelAfterFail() {
    resumeLevel();
    ready_ = false;
    const LevelGoals raised = goalsOfLevel();
    rules_.resumeAfterFail(raised.target, raised.secondValue);
    updateTargetValue(false);
    // Timer unschedules itself when the clock runs out, so a timed level continued after that
    // needs it scheduled again.
    if (rules_.goals().limitCounts && rules_.isTimed())
        schedule([this](float) { Timer(); }, 1.0f, "Timer");
}
