/*
 * Runs a popup from creation to removal, using actions on the container as its lock: while one
 * runs, onTouchEnded drops the tap. init registers the listeners, adds the backdrop and, unless
 * building is deferred, makes the container and calls PopupCreate and PopupEnter. Finished touches
 * then reach onPopupTap, from which a subclass can close or replace the popup.
 */
#include "screenkit/PopupLayer.h"

#include "action/actions.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "runtime/event_dispatcher.h"
#include "scene/sprite.h"

using namespace stove;

namespace {

constexpr float kBackdropFade = 0.35f;
// A closing popup stays locked until it is gone.
constexpr float kCloseLock = 2.0f;
constexpr float kCloseDelay = 0.3f;

}  // namespace

PopupLayer::PopupLayer() : PopupLayer(Options{}) {}

PopupLayer::PopupLayer(Options options) : options_(options) {}

bool PopupLayer::init() {
    bool formB = options_.form == Form::B;
    registerListeners({.swallow = true,
                       .keyBack = formB ? KeyBack::Enabled : KeyBack::AfterOneSecond,
                       .logCancelled = formB});
    if (options_.backdrop) {
        backdrop_ = Sprite::create("TransparentIMG.png");
        if (backdrop_) {
            backdrop_->setPosition(568, 320);
            addChild(backdrop_);
            if (!options_.buildAtOnce) backdrop_->setOpacity(0);
        }
    }
    if (options_.buildAtOnce) {
        // The order matters: PopupCreate adds to the container, and PopupEnter animates what
        // PopupCreate made.
        ensureContainer();
        PopupCreate();
        PopupEnter();
    }
    return true;
}

void PopupLayer::ensureContainer() {
    if (container_) return;
    container_ = Layer::create();
    addChild(container_);
}

void PopupLayer::PopupEnter() {
    playEntry({});
}

void PopupLayer::playEntry(std::initializer_list<std::pair<Node*, float>> elements,
                           float lockSeconds) {
    PopupEntrySound();
    if (backdrop_) {
        backdrop_->setOpacity(0);
        backdrop_->runAction(FadeTo::create(kBackdropFade, 255));
    }
    float last = 0;
    for (auto& [node, delay] : elements) {
        PopupOpenEffect(node, delay);
        last = delay;
    }
    // A negative lockSeconds means the delay of the element listed last, not the longest one:
    // delays 0.1, 0.3 and 0.8 lock for 0.8 s. Zero adds no lock.
    float lock = lockSeconds >= 0 ? lockSeconds : last;
    if (container_ && lock > 0) container_->runAction(DelayTime::create(lock));
}

void PopupLayer::Touch_Method(float seconds) {
    if (!container_) return;
    container_->stopAllActions();
    container_->runAction(DelayTime::create(seconds));
}

void PopupLayer::Enable_Keyback() {
    // This listener is not stored in keyListener_, so DisableKeyBack does not switch it off.
    KeyListener* extra = addKeyListener();
    extra->onKeyReleased = [this](KeyCode key) {
        if (key == KeyCode::Back) onKeyBackReleased();
    };
}

bool PopupLayer::isBusy() const {
    return container_ && container_->getNumberOfRunningActions() > 0;
}

void PopupLayer::holdFor(float seconds) {
    // Delays overlap, so the popup stays busy until the longest ends; Touch_Method instead
    // discards them first.
    if (container_) container_->runAction(DelayTime::create(seconds));
}

bool PopupLayer::pressed(Node* button) {
    if (!isTouched(button)) return false;
    TapSound();
    TapEffect(button);
    return true;
}

void PopupLayer::closePopup(Node* closeButton) {
    TapSound();
    TapEffect(closeButton);
    // The 2 s lock outlasts the removal at 0.3 + 0.25 = 0.55 s, so no second tap gets through.
    holdFor(kCloseLock);
    PopupCloseEffect(this, backdrop_, panel_, kCloseDelay);
}

void PopupLayer::replaceWith(PopupLayer* next, int tag) {
    Node* host = getParent();
    if (next && host) host->addChild(next, kPopupZOrder, tag);
    removeFromParent();
}

void PopupLayer::onTouchEnded(const Touch& touch) {
    storeTouchPoint(touch);
    if (isBusy()) return;
    onPopupTap();
    logTouchPoint();
}
