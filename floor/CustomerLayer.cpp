/*
 * Walks six reusable customer figures between a far-off parking spot and the counter places. Two
 * flags on each figure steer the reuse: getNextCustomer offers only a figure that is neither
 * active nor walking, CreateCustomer makes it active, and CustomeOut swaps active for walking
 * until the figure is parked again. Calls that name a place find their figure through activeAt, so
 * a leaving figure no longer answers for its old place. The constructor refills the global
 * CustomerPosi, which the place numbers index.
 */
#include "floor/CustomerLayer.h"

#include <algorithm>

#include "action/actions.h"
#include "state/Globals.h"
#include "core/random.h"
#include "floor/Customer.h"

using namespace stove;

namespace {

constexpr Vec2 kPark{kCustomerParkX, kCustomerParkY};
constexpr float kEntryX = -500.0f;
constexpr float kExitX = 1300.0f;

}  // namespace

void shuffleRandomTimes(std::vector<int>& list) {
    // The limit is drawn anew before each pass. With done at 0 any draw passes, so the list is
    // shuffled at least once; with done at 5 none can, so five shuffles are the most.
    for (int done = 0;; ++done) {
        if (done >= stove::random().uniformInt(1, 5)) break;
        stove::random().shuffle(list.begin(), list.end());
    }
}

CustomerLayer* CustomerLayer::create() { return stove::create<CustomerLayer>(); }

CustomerLayer::CustomerLayer() {
    registerListeners({});
    CustomerPosi = {Vec2(125, 450), Vec2(375, 450), Vec2(625, 450), Vec2(875, 450)};
    if (stove::random().uniformInt(1, 2) == 1) order_ = {1, 3, 5, 2, 4, 0};
    else order_ = {2, 4, 0, 3, 1, 5};
    shuffleRandomTimes(order_);
    GenerateCustomerInAdvance();
}

void CustomerLayer::onTouchEnded(const Touch& touch) { storeTouchPoint(touch); }

void CustomerLayer::GenerateCustomerInAdvance() {
    for (int i = 0; i < 6; ++i) {
        Customer* c = Customer::createWithScene(i);
        figures_[static_cast<size_t>(i)] = c;
        if (!c) continue;
        c->setActive(false);
        addChild(c, 2);
        c->setPosition(kPark);
    }
}

Customer* CustomerLayer::getCustomer(int characterIndex) const {
    if (characterIndex < 0 || characterIndex > 5) return nullptr;
    return figures_[static_cast<size_t>(characterIndex)];
}

int CustomerLayer::getNextCustomer() {
    if (cursor_ > 5) {
        cursor_ = 0;
        return -1;
    }
    for (int k = cursor_; k <= 5; ++k) {
        Customer* c = getCustomer(order_[static_cast<size_t>(k)]);
        if (c && !c->isActive() && !c->isWalking()) {
            // The cursor stays on the figure handed out, not past it; once that figure is active,
            // the next search skips it. A hit in the last slot wraps to 0, because the search only
            // runs upward.
            cursor_ = k == 5 ? 0 : k;
            return order_[static_cast<size_t>(k)];
        }
    }
    if (cursor_ == 5) cursor_ = 0;
    return -1;
}

void CustomerLayer::CreateCustomer(int characterIndex, int place, float duration) {
    Customer* c = getCustomer(characterIndex);
    if (!c || place < 0 || place >= static_cast<int>(CustomerPosi.size())) return;
    // A leftover walk-out would end by clearing the active flag of the figure now being sent in.
    c->stopAllActions();
    c->setActive(true);
    c->ActivateOrder();
    c->WalkAnimation();
    reorderChild(c, 3);
    c->setPosition(kPark);
    c->setCustomerPlace(place);
    Vec2 at = CustomerPosi[static_cast<size_t>(place)];
    c->runAction(Sequence::create(JumpTo::create(0, Vec2(kEntryX, at.y), 0, 0),
                                  MoveTo::create(duration, at), CallFunc::create([this, c] {
                                      c->setWalking(false);
                                      reorderChild(c, 5);
                                  })));
}

Customer* CustomerLayer::activeAt(int place) const {
    for (Customer* c : figures_)
        if (c && c->isActive() && c->getCustomerPlace() == place) return c;
    return nullptr;
}

void CustomerLayer::CustomeOut(int place) {
    Customer* c = activeAt(place);
    if (!c || CustomerPosi.size() < 3 || place >= static_cast<int>(CustomerPosi.size())) return;
    c->setActive(false);
    c->stopAllActions();
    reorderChild(c, 1);
    c->setWalking(true);
    float placeX = CustomerPosi[static_cast<size_t>(place)].x;
    // All exits share one speed, the one that covers the way from place 2 in 2 seconds: (1300 -
    // 625) / 2 = 337.5 units a second. From x = 125 the walk takes 1175 * 2 / 675, about 3.5
    // seconds.
    float time = (kExitX - placeX) * 2.0f / (kExitX - CustomerPosi[2].x);
    c->runAction(Sequence::create(MoveTo::create(time, Vec2(kExitX, c->getPositionY())),
                                  JumpTo::create(0, kPark, 0, 0), CallFunc::create([c] {
                                      c->setActive(false);
                                      c->setWalking(false);
                                  })));
}

void CustomerLayer::ChangeMood(int place, int mood) {
    if (Customer* c = activeAt(place)) c->ChangeCustomerMood(mood);
}
