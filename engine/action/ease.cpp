/*
 * Bends the progress of another interval action: each update maps t through the curve and hands
 * the result to the inner action, while start and stop pass straight through. The wrapper owns the
 * inner action and runs for that action's duration.
 */
#include "action/ease.h"

#include "action/ease_curve.h"

namespace stove {

float easeValue(EaseCurve curve, float t, float rate) {
    return curveAt(curve, t, rate);
}

std::unique_ptr<Ease> Ease::create(EaseCurve curve, std::unique_ptr<ActionInterval> inner,
                                   float rate) {
    if (!inner) return nullptr;
    return std::unique_ptr<Ease>(new Ease(curve, std::move(inner), rate));
}

// The base is initialised before the members, so the duration is read while inner still holds the
// action.
Ease::Ease(EaseCurve curve, std::unique_ptr<ActionInterval> inner, float rate)
    : ActionInterval(inner->getDuration()), curve_(curve), inner_(std::move(inner)), rate_(rate) {}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::update(float t) {
    inner_->update(easedProgress(curve_, t, rate_));
}

void Ease::stop() {
    inner_->stop();
}

std::unique_ptr<FiniteTimeAction> Ease::cloneFinite() const {
    auto innerCopy = inner_->cloneFinite();
    // Relies on an interval action's clone being an interval action too.
    std::unique_ptr<ActionInterval> inner(static_cast<ActionInterval*>(innerCopy.release()));
    return std::unique_ptr<Ease>(new Ease(curve_, std::move(inner), rate_));
}

}  // namespace stove
