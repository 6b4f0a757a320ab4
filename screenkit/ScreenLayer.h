// The input plumbing every menu screen, popup and play-area layer shares: one keyboard listener
// (the back key does nothing anywhere in the game), one one-by-one touch listener that records the
// last touch point in the layer's own space, the switches that turn them on and off, and the
// listener form of the touch lock (touches off now, back on after a given time).
// Leans on the engine's node and event dispatcher.
#pragma once

#include "core/math.h"
#include "scene/scene.h"

namespace stove {
class KeyListener;
class TouchListener;
struct Touch;
}  // namespace stove

class ScreenLayer : public stove::Layer {
public:
    void EnabledKeyBack();
    void DisableKeyBack();
    void TouchOn();
    void TouchOff();
    // Listener form of the touch lock: the touch listener is off for `seconds`, then on again.
    // Calling it again restarts the wait.
    virtual void Touch_Method(float seconds);

    // The last touch location, in this layer's space; (0, 0) before the first touch.
    stove::Vec2 getTouchPoint() const { return touchPoint_; }
    stove::TouchListener* getTouchListener() const { return touchListener_; }
    stove::KeyListener* getKeyListener() const { return keyListener_; }

protected:
    enum class KeyBack {
        // Listening from the start.
        Enabled,
        // Off for the first second (EnabledKeyBack runs after 1.0 s).
        AfterOneSecond,
    };
    struct ListenerSetup {
        // A claimed touch is hidden from everything beneath (popups).
        bool swallow = false;
        KeyBack keyBack = KeyBack::AfterOneSecond;
        // Cancelled touches are written to the debug log.
        bool logCancelled = false;
    };
    // Registers the keyboard and touch listeners with this layer.
    void registerListeners(const ListenerSetup& setup);

    // Touch handlers. The defaults record the touch point; began claims every touch and ended
    // also writes the point to the debug log.
    virtual bool onTouchBegan(const stove::Touch& touch);
    virtual void onTouchMoved(const stove::Touch& touch);
    virtual void onTouchEnded(const stove::Touch& touch);
    virtual void onTouchCancelled(const stove::Touch& touch);
    // The back key changes nothing on any screen.
    virtual void onKeyBackReleased() {}

    void storeTouchPoint(const stove::Touch& touch);
    void logTouchPoint() const;
    // Whether `node`'s bounding box, in its parent's space, holds the stored touch point.
    // A missing node (its picture failed to load) is never hit.
    bool isTouched(const stove::Node* node) const;

    stove::Vec2 touchPoint_;
    stove::TouchListener* touchListener_ = nullptr;
    stove::KeyListener* keyListener_ = nullptr;
};
