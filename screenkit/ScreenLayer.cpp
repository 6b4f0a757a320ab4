/*
 * Connects a layer to its key and touch listeners and forwards their events to methods that
 * subclasses override. Each touch handler except the cancelled one stores the touch in the layer's
 * own space in touchPoint_, and isTouched tests nodes against that last point. registerListeners
 * has to run first, as the switching methods do nothing without listeners.
 */
#include "screenkit/ScreenLayer.h"

#include "core/log.h"
#include "runtime/event_dispatcher.h"

using namespace stove;

void ScreenLayer::EnabledKeyBack() {
    if (keyListener_) keyListener_->setEnabled(true);
}

void ScreenLayer::DisableKeyBack() {
    if (keyListener_) keyListener_->setEnabled(false);
}

void ScreenLayer::TouchOn() {
    if (touchListener_) touchListener_->setEnabled(true);
}

void ScreenLayer::TouchOff() {
    if (touchListener_) touchListener_->setEnabled(false);
}

void ScreenLayer::Touch_Method(float seconds) {
    TouchOff();
    // Scheduling under the same key replaces a TouchOn still pending.
    scheduleOnce([this](float) { TouchOn(); }, seconds, "TouchOn");
}

void ScreenLayer::registerListeners(const ListenerSetup& setup) {
    keyListener_ = addKeyListener();
    keyListener_->onKeyReleased = [this](KeyCode key) {
        if (key == KeyCode::Back) onKeyBackReleased();
    };
    if (setup.keyBack == KeyBack::AfterOneSecond) {
        // The listener starts disabled and the scheduled call enables it, so a Back key released
        // in the first second is ignored.
        keyListener_->setEnabled(false);
        scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    }

    touchListener_ = addTouchListener();
    touchListener_->setSwallowTouches(setup.swallow);
    touchListener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    touchListener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    touchListener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    if (setup.logCancelled)
        touchListener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
}

bool ScreenLayer::onTouchBegan(const Touch& touch) {
    storeTouchPoint(touch);
    // Claiming the touch is what makes its later move and end events arrive here.
    return true;
}

void ScreenLayer::onTouchMoved(const Touch& touch) {
    storeTouchPoint(touch);
}

void ScreenLayer::onTouchEnded(const Touch& touch) {
    storeTouchPoint(touch);
    logTouchPoint();
}

void ScreenLayer::onTouchCancelled(const Touch&) {
    stove::log("touch cancelled");
}

void ScreenLayer::storeTouchPoint(const Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.getLocation());
}

void ScreenLayer::logTouchPoint() const {
    stove::log("Vec2(%.0f,%.0f)", touchPoint_.x, touchPoint_.y);
}

bool ScreenLayer::isTouched(const Node* node) const {
    if (!node || !node->getParent()) return false;
    // A bounding box is in its parent's space, so the point goes from layer to world to parent.
    // With an unscaled parent whose origin is at (100, 50) in the layer, a touch at (130, 70) is
    // tested as (30, 20). Visibility is not checked here.
    Vec2 inParent = node->getParent()->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    return node->getBoundingBox().containsPoint(inParent);
}
