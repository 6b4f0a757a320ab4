// ScrollView (vertical): a view of getContentSize() onto an inner container of the inner size.
// Children added to the scroll view go into the inner container (node space of the inner
// container: (0, 0) is its bottom left). Dragging scrolls it; with bounce it may be pulled past
// its ends and springs back; it clips its content to the view.
//
// Scroll percent: 0 shows the top of the inner container, 100 its bottom.
#pragma once

#include "runtime/event_dispatcher.h"
#include "scene/node.h"

namespace stove {

class TouchListener;

class ScrollView : public Node {
public:
    enum class Direction { Vertical, Horizontal, Both };

    static ScrollView* create();
    ScrollView();

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The inner size is never smaller than the view.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    void setContentSize(Size s) override;

    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setClippingEnabled(bool c) {
        clipping_ = c;
        setClipMode(c ? ClipMode::Scissor : ClipMode::None);
    }
    bool isClippingEnabled() const { return clipping_; }
    // A thin bar at the right edge shows where the view is while it scrolls, then fades. The
    // offset moves it in from the top-right corner (x from the right edge, y from the ends).
    void setScrollBarEnabled(bool on);
    bool isScrollBarEnabled() const { return barEnabled_; }
    void setScrollBarPositionFromCorner(Vec2 offset);
    Node* getScrollBar() const { return bar_; }
    void setTouchEnabled(bool on);

    void jumpToPercentVertical(float percent);
    // Glides there over `seconds` (eased out when attenuated).
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void jumpToTop() { jumpToPercentVertical(0.0f); }
    void jumpToBottom() { jumpToPercentVertical(100.0f); }
    void scrollToTop(float seconds, bool attenuated = true) {
        scrollToPercentVertical(0.0f, seconds, attenuated);
    }
    void scrollToBottom(float seconds, bool attenuated = true) {
        scrollToPercentVertical(100.0f, seconds, attenuated);
    }
    float getScrolledPercentVertical() const;
    bool isScrolling() const { return autoScroll_ || dragging_; }

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void update(float dt) override;
    void onEnter() override;

    // A touch that began on a button inside the view and was dragged: the view takes it over
    // and the button passes on the rest of it.
    void takeOverTouch(const Touch& touch);
    void dragMoved(const Touch& touch);
    void dragEnded(const Touch& touch);

private:
    float minY() const;
    float maxY() const;
    void moveInnerTo(float y);
    void layoutBar(float dt);

    Node* inner_ = nullptr;
    Node* bar_ = nullptr;
    bool barEnabled_ = true;
    Vec2 barCorner_{4.0f, 4.0f};
    float barIdle_ = 0.0f;
    float lastInnerY_ = 0.0f;
    TouchListener* listener_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool clipping_ = true;
    bool dragging_ = false;
    int dragId_ = -1;
    float lastY_ = 0.0f;
    float velocity_ = 0.0f;
    bool autoScroll_ = false;
    float autoFrom_ = 0.0f, autoTo_ = 0.0f, autoTime_ = 0.0f, autoElapsed_ = 0.0f;
    bool autoAttenuated_ = true;
};

}  // namespace stove
