// Touch and key input. One-by-one touch listeners are bound to a node and asked in drawing order,
// topmost first (global z-order counts). A listener that returns true from onTouchBegan claims
// the touch; if it swallows, no listener below hears of it. Moved, ended and cancelled go to the
// claimants only. A listener hears nothing while disabled, while its node is paused or outside
// the running scene, or while a scene transition runs. Visibility and opacity do not matter.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/math.h"

namespace stove {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    // Logical points, world space.
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

enum class KeyCode { Back, Menu, Other };

class TouchListener {
public:
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
    bool dead_ = false;
    uint64_t order_ = 0;
};

class KeyListener {
public:
    std::function<void(KeyCode)> onKeyReleased;

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool dead_ = false;
};

class EventDispatcher {
public:
    TouchListener* addTouchListener(Node* node);
    KeyListener* addKeyListener(Node* node);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    void removeListenersFor(Node* node);

    // Logical point, world space. `scene` is the scene whose nodes may hear it.
    void dispatchTouch(int id, TouchPhase phase, Vec2 location, Node* scene);
    void dispatchKeyReleased(KeyCode key, Node* scene);
    // Forgets the touches in progress, telling their claimants they were cancelled.
    void cancelAllTouches();
    void clear();

    size_t touchListenerCount() const;

private:
    struct Active {
        Touch touch;
        std::vector<TouchListener*> claimants;
    };
    bool hears(const TouchListener& l, Node* scene) const;
    void compact();

    std::vector<std::unique_ptr<TouchListener>> touch_;
    std::vector<std::unique_ptr<KeyListener>> keys_;
    std::vector<Active> active_;
    std::vector<TouchListener*> order_;  // reused per touch
    std::vector<Node*> walk_;            // reused per touch
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool needsCompact_ = false;
};

}  // namespace stove
