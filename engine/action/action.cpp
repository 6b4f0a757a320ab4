#include "action/action.h"

#include <algorithm>

namespace stove {

namespace {
// Frame steps are floats: an action this close to its end is at its end.
constexpr double kEndSlack = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}
void Action::stop() {}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
}

void ActionInstant::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    if (isDone()) {
        update(1.0f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

bool ActionInterval::isDone() const {
    return elapsed_ + kEndSlack >= duration_;
}

}  // namespace stove
