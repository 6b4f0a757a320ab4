/*
 * Builds a percent slider from child nodes and turns touches into a whole number. The constructor
 * installs the touch listener and create adds the pictures; from then on a touch runs through
 * setFromTouch, which stores the percent, has layoutParts move the thumb and fill, and then tells
 * the handler.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

#include "runtime/event_dispatcher.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

namespace stove {

Slider* Slider::create(const std::string& bar, const std::string& thumb,
                       const std::string& progress) {
    Sprite* b = Sprite::create(bar);
    if (!b) return nullptr;
    auto* s = new Slider();
    s->bar_ = b;
    s->setContentSize(b->getContentSize());
    // The orders stack the bar lowest, the progress fill over it and the thumb on top.
    s->addChild(b, -3);
    s->progress_ = progress.empty() ? nullptr : Sprite::create(progress);
    if (s->progress_) {
        auto* timer = ProgressTimer::create(s->progress_);
        timer->setType(ProgressTimer::Type::Bar);
        // A midpoint on the left edge and a change rate along x alone make the fill grow
        // rightwards at full height.
        timer->setMidpoint(Vec2(0.0f, 0.5f));
        timer->setBarChangeRate(Vec2(1.0f, 0.0f));
        timer->setName("progress");
        s->addChild(timer, -2);
    }
    s->thumb_ = thumb.empty() ? nullptr : Sprite::create(thumb);
    if (s->thumb_) s->addChild(s->thumb_, -1);
    s->layoutParts();
    return s;
}

Slider::Slider() {
    listener_ = addTouchListener();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) {
        if (!enabled_) return false;
        // A hidden parent leaves this node's own flag set, so the whole chain is checked.
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        Vec2 p = convertToNodeSpace(t.getLocation());
        Size s = getContentSize();
        // The thumb may stand out above and below the bar; it counts as part of the slider.
        float extra =
            thumb_ ? std::max(0.0f, (thumb_->getContentSize().height - s.height) * 0.5f) : 0.0f;
        // With a bar 20 high and a thumb 40 high, extra is 10 and touches count from y -10 to 30.
        if (!Rect(0, -extra, s.width, s.height + 2 * extra).containsPoint(p)) return false;
        // DragBegan goes out before the first PercentChanged of the same touch.
        if (handler_) handler_(this, SliderEventType::DragBegan);
        setFromTouch(t.getLocation());
        return true;
    };
    listener_->onTouchMoved = [this](const Touch& t) { setFromTouch(t.getLocation()); };
    // A cancelled touch also reports DragEnded, so a listener that saw DragBegan is not left
    // waiting.
    auto end = [this](const Touch&) {
        if (handler_) handler_(this, SliderEventType::DragEnded);
    };
    listener_->onTouchEnded = end;
    listener_->onTouchCancelled = end;
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, maxPercent_);
    layoutParts();
}

void Slider::setFromTouch(Vec2 world) {
    float w = getContentSize().width;
    if (w <= 0.0f) return;
    float x = convertToNodeSpace(world).x;
    // On a bar 200 wide, x 50 gives 25 of 100; beyond either end the clamp holds it at 0 or the
    // maximum.
    int p = static_cast<int>(
        std::lround(std::clamp(x / w, 0.0f, 1.0f) * static_cast<float>(maxPercent_)));
    // Movement within the same step moves nothing and reports nothing.
    if (p == percent_) return;
    percent_ = p;
    layoutParts();
    if (handler_) handler_(this, SliderEventType::PercentChanged);
}

void Slider::layoutParts() {
    Size s = getContentSize();
    // setMaxPercent turns zero or less into 100, so the divisor stays positive.
    float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    Vec2 centre(s.width * 0.5f, s.height * 0.5f);
    if (bar_) bar_->setPosition(centre);
    if (auto* timer = dynamic_cast<ProgressTimer*>(getChildByName("progress"))) {
        timer->setPosition(centre);
        timer->setPercentage(fraction * 100.0f);
    }
    if (thumb_) thumb_->setPosition(s.width * fraction, s.height * 0.5f);
}

void Slider::draw(DrawContext&) {}

}  // namespace stove
