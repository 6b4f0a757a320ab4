/*
 * Scrolls a container node vertically inside a clipped view and draws a bar beside it. Children
 * added to the view go into the container, so scrolling means moving that one node between minY()
 * and maxY(). A touch moves it directly; after release either the remaining speed carries it on or
 * a timed scroll brings it back from beyond an end. Both are advanced by update(), as is the bar,
 * and a new touch stops them.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "action/ease.h"
#include "scene/scene.h"

namespace stove {

namespace {
// Seconds a pulled-past view takes to spring back.
constexpr float kSpringTime = 0.3f;
// Inertia: speed falls to this fraction each second; below kStopSpeed it stops.
constexpr float kInertiaDecay = 0.02f;
constexpr float kStopSpeed = 10.0f;
// The scroll bar: width, colour, opacity while shown, and how long it stays after scrolling.
constexpr float kBarWidth = 6.0f;
constexpr Color4B kBarColor{52, 65, 87, 100};
constexpr float kBarLinger = 0.2f;
constexpr float kBarFade = 0.3f;
}  // namespace

ScrollView* ScrollView::create() {
    return new ScrollView();
}

ScrollView::ScrollView() {
    setClippingEnabled(true);
    setAnchorPoint(Vec2(0.0f, 0.0f));
    inner_ = new Node();
    inner_->setAnchorPoint(Vec2(0.0f, 0.0f));
    inner_->setIgnoreAnchorPointForPosition(true);
    // The base version must be called: this class's addChild() would put the container into
    // itself. The bar below is added the same way, so it does not scroll along.
    Node::addChild(inner_, 0);
    bar_ = LayerColor::create(kBarColor, kBarWidth, 1.0f);
    bar_->setName("scrollBar");
    bar_->setOpacity(0);
    Node::addChild(bar_, 1000);
    listener_ = addTouchListener();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) {
        Vec2 p = convertToNodeSpace(t.getLocation());
        if (!Rect(Vec2(), getContentSize()).containsPoint(p)) return false;
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        takeOverTouch(t);
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& t) { dragMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { dragEnded(t); };
    listener_->onTouchCancelled = [this](const Touch& t) { dragEnded(t); };
}

void ScrollView::setTouchEnabled(bool on) {
    listener_->setEnabled(on);
}

void ScrollView::onEnter() {
    // Timed scrolls, gliding and the bar's fading all advance in update(), and stand still unless
    // it is scheduled.
    scheduleUpdate();
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    // Runs the container through its sizing again, because it must not be smaller than the new
    // view.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
    Size view = getContentSize();
    // Being at least as large as the view keeps minY() at or below maxY(), which the clamps on
    // that range need.
    Size fixed(std::max(s.width, view.width), std::max(s.height, view.height));
    // Read before the container is resized, because the result depends on its height.
    float percent = getScrolledPercentVertical();
    bool fresh = inner_->getContentSize().isZero();
    inner_->setContentSize(fixed);
    // Restores the relative position, and as a jump also ends a timed scroll or glide.
    jumpToPercentVertical(fresh ? 0.0f : percent);
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

// The position that shows the top of the content. With a view 300 high and content 1000 high it is
// -700, which puts the container's upper edge at 300. At maxY(), 0, the bottom shows.
float ScrollView::minY() const {
    return getContentSize().height - inner_->getContentSize().height;
}

float ScrollView::maxY() const {
    return 0.0f;
}

void ScrollView::moveInnerTo(float y) {
    inner_->setPosition(Vec2(inner_->getPositionX(), y));
}

void ScrollView::jumpToPercentVertical(float percent) {
    autoScroll_ = false;
    velocity_ = 0.0f;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // Percent 0 is the top and 100 the bottom. In a range from -700 to 0, 25 percent gives -525.
    moveInnerTo(minY() + (maxY() - minY()) * p);
    // A jump is not a scroll: the bar stays as it was.
    lastInnerY_ = inner_->getPositionY();
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    // Handled as a jump, which also keeps a zero duration out of the division in update().
    if (seconds <= 0.0f) {
        jumpToPercentVertical(percent);
        return;
    }
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    autoFrom_ = inner_->getPositionY();
    autoTo_ = minY() + (maxY() - minY()) * p;
    autoTime_ = seconds;
    autoElapsed_ = 0.0f;
    autoAttenuated_ = attenuated;
    autoScroll_ = true;
    velocity_ = 0.0f;
}

float ScrollView::getScrolledPercentVertical() const {
    float range = maxY() - minY();
    // Content that just fills the view has no range, so this avoids dividing by zero.
    if (range <= 0.0f) return 0.0f;
    return std::clamp((inner_->getPositionY() - minY()) / range, 0.0f, 1.0f) * 100.0f;
}

void ScrollView::takeOverTouch(const Touch& touch) {
    dragging_ = true;
    dragId_ = touch.id;
    // Starts from where the finger is now, not from where it went down. A drag taken over from a
    // button thus does not make the content leap by the distance already covered.
    lastY_ = touch.getLocation().y;
    autoScroll_ = false;
    velocity_ = 0.0f;
}

// Called by this view's own listener and by a button that has handed its touch over.
void ScrollView::dragMoved(const Touch& touch) {
    if (!dragging_ || direction_ == Direction::Horizontal) return;
    float y = touch.getLocation().y;
    float dy = y - lastY_;
    lastY_ = y;
    float target = inner_->getPositionY() + dy;
    if (!bounce_) {
        target = std::clamp(target, minY(), maxY());
    } else if (target > maxY() || target < minY()) {
        // Past an end the content follows the finger at half speed.
        target = inner_->getPositionY() + dy * 0.5f;
    }
    moveInnerTo(target);
    // Counts each move as a sixtieth of a second: 5 points give a speed of 300 points a second.
    velocity_ = dy * 60.0f;
}

void ScrollView::dragEnded(const Touch&) {
    if (!dragging_) return;
    dragging_ = false;
    dragId_ = -1;
    float y = inner_->getPositionY();
    // Released beyond an end, the content springs to the nearest limit. Inside the range velocity_
    // is kept, and update() lets the content glide on.
    if (y > maxY() || y < minY()) {
        velocity_ = 0.0f;
        autoFrom_ = y;
        autoTo_ = std::clamp(y, minY(), maxY());
        autoTime_ = kSpringTime;
        autoElapsed_ = 0.0f;
        autoAttenuated_ = true;
        autoScroll_ = true;
    }
}

void ScrollView::setScrollBarEnabled(bool on) {
    barEnabled_ = on;
    bar_->setVisible(on);
}

void ScrollView::setScrollBarPositionFromCorner(Vec2 offset) {
    barCorner_ = offset;
}

void ScrollView::layoutBar(float dt) {
    Size view = getContentSize();
    float innerH = inner_->getContentSize().height;
    float y = inner_->getPositionY();
    bool moving = dragging_ || autoScroll_ || y != lastInnerY_;
    // Updated even while the bar is off, so that turning it on later does not count old movement
    // as new.
    lastInnerY_ = y;
    if (!barEnabled_ || innerH <= view.height) {
        bar_->setOpacity(0);
        return;
    }
    // Length in proportion to how much of the content is in view; position by the scroll.
    float track = std::max(0.0f, view.height - 2.0f * barCorner_.y);
    // With a track of 300, a view 300 high and content 1000 high the bar is 90 long. At percent 0
    // it sits at 210, the top of the track, and at 100 at the bottom. Its width is the least
    // length.
    float length = std::max(kBarWidth, track * view.height / innerH);
    float along = getScrolledPercentVertical() / 100.0f;
    bar_->setContentSize(Size(kBarWidth, length));
    bar_->setPosition(view.width - barCorner_.x - kBarWidth,
                      barCorner_.y + (track - length) * (1.0f - along));
    barIdle_ = moving ? 0.0f : barIdle_ + dt;
    // Fully shown for the first 0.2 seconds of rest, at half strength after 0.35 and gone after
    // 0.5.
    float fade = std::clamp((barIdle_ - kBarLinger) / kBarFade, 0.0f, 1.0f);
    bar_->setOpacity(static_cast<uint8_t>(static_cast<float>(kBarColor.a) * (1.0f - fade)));
}

void ScrollView::update(float dt) {
    layoutBar(dt);
    // A timed scroll has priority: it returns early, so gliding cannot move the content in the
    // same step.
    if (autoScroll_) {
        autoElapsed_ += dt;
        float t = std::min(1.0f, autoElapsed_ / autoTime_);
        float e = autoAttenuated_ ? easeValue(EaseCurve::Out, t, 3.0f) : t;
        // Computed from the fixed start and end rather than added up step by step, so uneven frame
        // times do not shift the target.
        moveInnerTo(autoFrom_ + (autoTo_ - autoFrom_) * e);
        if (t >= 1.0f) autoScroll_ = false;
        return;
    }
    if (dragging_ || velocity_ == 0.0f) return;
    float y = inner_->getPositionY() + velocity_ * dt;
    // The power makes the slowing independent of the frame rate: a speed of 1000 is down to 20
    // after one second, in however many steps.
    velocity_ *= std::pow(kInertiaDecay, dt);
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0.0f;
    // Gliding stops dead at an end; only a drag released beyond it springs back.
    if (y > maxY() || y < minY()) {
        y = std::clamp(y, minY(), maxY());
        velocity_ = 0.0f;
    }
    moveInnerTo(y);
}

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    inner_->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    inner_->addChild(child, z, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content sits in the container, so it must be removed there. Anything else is left to the
    // base class.
    if (child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}
void ScrollView::removeAllChildren(bool cleanup) {
    // Empties the container only; the container and the bar stay, as the other methods rely on
    // them.
    inner_->removeAllChildren(cleanup);
}

}  // namespace stove
