/*
 * Turns touches on a node into button events and shows the matching one of up to three child
 * sprites. A touch that begins on the button is tracked until it ends, is cancelled or is dragged
 * far enough inside a scroll view. In that last case the button cancels its press and passes the
 * rest of the touch to the scroll view, because the events still arrive at the button's listener.
 * Changes to the press state are followed by showState(), which brings the sprites into line.
 */
#include "ui/button.h"

#include <cmath>

#include "runtime/event_dispatcher.h"
#include "scene/sprite.h"
#include "ui/scroll_view.h"

namespace stove {

namespace {
// A drag longer than this (points) inside a scroll view scrolls instead of pressing.
constexpr float kScrollSlop = 10.0f;

// Walks up from the parent, so with nested scroll views the innermost one is found.
ScrollView* enclosingScrollView(const Node* n) {
    for (Node* p = n->getParent(); p; p = p->getParent())
        if (auto* s = dynamic_cast<ScrollView*>(p)) return s;
    return nullptr;
}
}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    auto* b = new Button();
    if (!b->loadTextures(normal, pressed, disabled)) {
        // Never added: freed at the end of the frame.
        return nullptr;
    }
    return b;
}

Button::Button() {
    listener_ = addTouchListener();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) {
        // Returning false declines the touch, and no state has changed by then.
        if (!enabled_ || !touchEnabled_ || !hitTest(t.getLocation())) return false;
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        tracking_ = true;
        pressed_ = true;
        handedTo_ = nullptr;
        showState();
        if (handler_) handler_(this, TouchEventType::Began);
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& t) {
        // After the hand-over the button only relays, and its own handlers hear nothing more of
        // this touch.
        if (handedTo_) {
            handedTo_->dragMoved(t);
            return;
        }
        if (!tracking_) return;
        ScrollView* sv = enclosingScrollView(this);
        // Only vertical travel from the starting point counts. A press at y 100 is still the
        // button's at 110 and goes to the scroll view at 111.
        if (sv && std::fabs(t.getLocation().y - t.getStartLocation().y) > kScrollSlop) {
            // Cancelling first resets the look and tells the handler the press is over before the
            // view starts to move.
            cancelTouch();
            handedTo_ = sv;
            sv->takeOverTouch(t);
            return;
        }
        // The highlight follows the finger: it goes off outside the button and comes back on
        // return, while the touch stays tracked.
        pressed_ = hitTest(t.getLocation());
        showState();
        if (handler_) handler_(this, TouchEventType::Moved);
    };
    listener_->onTouchEnded = [this](const Touch& t) {
        if (handedTo_) {
            ScrollView* sv = handedTo_;
            // Cleared before the call so that the next touch starts as the button's own.
            handedTo_ = nullptr;
            sv->dragEnded(t);
            return;
        }
        if (!tracking_) return;
        tracking_ = false;
        pressed_ = false;
        showState();
        // Worked out before the handler runs, so a handler that moves the button cannot change
        // whether the click follows.
        bool inside = hitTest(t.getLocation());
        if (handler_) handler_(this, inside ? TouchEventType::Ended : TouchEventType::Cancelled);
        if (inside && click_) click_(this);
    };
    listener_->onTouchCancelled = [this](const Touch& t) {
        if (handedTo_) {
            ScrollView* sv = handedTo_;
            handedTo_ = nullptr;
            sv->dragEnded(t);
            return;
        }
        cancelTouch();
    };
}

void Button::cancelTouch() {
    // Makes a repeated call harmless: Cancelled is sent at most once for a touch, and a later end
    // is ignored.
    if (!tracking_) return;
    tracking_ = false;
    pressed_ = false;
    showState();
    if (handler_) handler_(this, TouchEventType::Cancelled);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    Sprite* n = Sprite::create(normal);
    // The new normal picture must exist before the old sprites are removed, which is how a failed
    // load leaves the button unchanged.
    if (!n) return false;
    Sprite* p = pressed.empty() ? nullptr : Sprite::create(pressed);
    Sprite* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    for (Sprite* old : {normal_, pressedSprite_, disabledSprite_})
        if (old) old->removeFromParent();
    normal_ = n;
    pressedSprite_ = p;
    disabledSprite_ = d;
    normalFile_ = normal;
    setContentSize(n->getContentSize());
    Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    // The pictures present get -1000, -999 and so on, leaving ordinary orders such as 0 free for
    // children that belong in front.
    int z = -1000;
    for (Sprite* s : {normal_, pressedSprite_, disabledSprite_}) {
        if (!s) continue;
        s->setPosition(centre);
        s->setOpacity(getOpacity());
        s->setColor(getColor());
        addChild(s, z++);
    }
    showState();
    return true;
}

void Button::showState() {
    // A button made with the plain constructor has no pictures yet, and setEnabled() may already
    // be called on it.
    if (!normal_) return;
    Sprite* shown = normal_;
    if (!enabled_ && disabledSprite_)
        shown = disabledSprite_;
    else if (pressed_ && pressedSprite_)
        shown = pressedSprite_;
    for (Sprite* s : {normal_, pressedSprite_, disabledSprite_}) {
        if (!s) continue;
        s->setVisible(s == shown);
        // The sprites are scaled, not the button, so the touch area stays the same. A zoom of 0.1
        // shows them at 1.1 while held.
        s->setScale(pressed_ && enabled_ ? 1.0f + zoom_ : 1.0f);
    }
}

// Makes the same choice as showState(); the two must be changed together.
Sprite* Button::getRenderer() const {
    if (!enabled_ && disabledSprite_) return disabledSprite_;
    if (pressed_ && pressedSprite_) return pressedSprite_;
    return normal_;
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        // The rest of a tracked touch is then ignored, without a Cancelled to the handler.
        tracking_ = false;
        pressed_ = false;
    }
    showState();
}

void Button::setTouchEnabled(bool on) {
    touchEnabled_ = on;
}

void Button::setSwallowTouches(bool s) {
    listener_->setSwallowTouches(s);
}

bool Button::hitTest(Vec2 worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    if (!Rect(Vec2(), getContentSize()).containsPoint(p)) return false;
    // Inside a clipping scroll view, only the part in view counts.
    for (Node* a = getParent(); a; a = a->getParent()) {
        // Each clipping view on the way up is checked, so with nested views the point must lie
        // inside all of them.
        if (auto* sv = dynamic_cast<ScrollView*>(a); sv && sv->isClippingEnabled()) {
            Vec2 q = sv->convertToNodeSpace(worldPoint);
            if (!Rect(Vec2(), sv->getContentSize()).containsPoint(q)) return false;
        }
    }
    return true;
}

// The pictures are given the value one by one; loadTextures() copies it to those loaded later.
void Button::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Sprite* s : {normal_, pressedSprite_, disabledSprite_})
        if (s) s->setOpacity(opacity);
}

void Button::setColor(Color3B c) {
    Node::setColor(c);
    for (Sprite* s : {normal_, pressedSprite_, disabledSprite_})
        if (s) s->setColor(c);
}

void Button::draw(DrawContext&) {}

}  // namespace stove
