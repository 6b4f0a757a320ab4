// Button: a picture with normal, pressed and disabled images and a touch listener of its own
// (swallowing). Its content size is the normal image's. Like any widget it takes no touch while
// it or one of its ancestors is hidden, or outside the view of a scroll view it sits in. Handlers
// hear began, moved, ended (the touch was lifted over the button) and cancelled (lifted elsewhere,
// or the touch was taken by a scroll view the button sits in). A disabled button takes no touches.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "scene/node.h"

namespace stove {

class Sprite;
class TouchListener;

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Button : public Node {
public:
    using Handler = std::function<void(Button* button, TouchEventType type)>;

    // nullptr when the normal image cannot be loaded; missing pressed / disabled images (or "")
    // fall back to the normal one.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    Button();

    // False (and no change) when the normal image cannot be loaded.
    bool loadTextures(const std::string& normal, const std::string& pressed = "",
                      const std::string& disabled = "");
    void addTouchEventListener(Handler handler) { handler_ = std::move(handler); }
    // Called on Ended only.
    void addClickEventListener(std::function<void(Button*)> fn) { click_ = std::move(fn); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Touches on and off while staying enabled (look unchanged).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isHighlighted() const { return pressed_; }
    void setSwallowTouches(bool s);
    // Pressed look: the pictures scale by 1 + zoom while held (0, off, by default).
    void setZoomScale(float zoom) { zoom_ = zoom; }
    // Rectangle of content that counts as the button (node space); the content rect by default.
    bool hitTest(Vec2 worldPoint) const;

    // The sprite currently shown (normal / pressed / disabled).
    Sprite* getRenderer() const;
    const std::string& getNormalImage() const { return normalFile_; }

    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B c) override;
    void draw(DrawContext& ctx) override;

    // Scroll views take over a touch dragged off a button inside them.
    void cancelTouch();

private:
    void showState();

    Sprite* normal_ = nullptr;
    Sprite* pressedSprite_ = nullptr;
    Sprite* disabledSprite_ = nullptr;
    std::string normalFile_;
    TouchListener* listener_ = nullptr;
    Handler handler_;
    std::function<void(Button*)> click_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;
    bool tracking_ = false;
    // Set when a scroll view took the touch over.
    class ScrollView* handedTo_ = nullptr;
    float zoom_ = 0.0f;
};

}  // namespace stove
