// NodeHost: what a node needs from whatever runs the tree (the director, in runtime/): the
// release pool, its timers and per-frame update, its actions, its input listeners and the
// visible size layers take. The scene folder only knows this interface; the runtime implements
// it and installs it, so nodes never name the director.
//
// Only node creation and the node calls that start or stop something go through here; the frame
// itself (stepping actions, drawing) never does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/math.h"

namespace stove {

class Action;
class Node;
class TouchListener;
class KeyListener;

class NodeHost {
public:
    using ScheduleCallback = std::function<void(float dt)>;

    // ---- Release pool ------------------------------------------------------------------------
    // Deletes the node at the end of the frame unless it is owned by then (parent, retain,
    // running scene). Adding a node twice is harmless.
    virtual void releaseAtFrameEnd(Node* node) = 0;
    // Called by a node being deleted: takes it out of the pool and drops its timers, update,
    // actions and listeners.
    virtual void forget(Node* node) = 0;
    // Stops the node's actions, timers, update and listeners (not its children's).
    virtual void cleanup(Node* node) = 0;

    // ---- Time --------------------------------------------------------------------------------
    virtual void scheduleUpdate(Node* node) = 0;
    virtual void unscheduleUpdate(Node* node) = 0;
    // Replaces any timer of the node with the same key.
    virtual void schedule(Node* node, const std::string& key, ScheduleCallback cb, float interval,
                          unsigned repeat, float delay) = 0;
    virtual void unschedule(Node* node, const std::string& key) = 0;
    virtual void unscheduleAll(Node* node) = 0;
    virtual bool isScheduled(const Node* node, const std::string& key) const = 0;

    // Takes a non-null action and starts it on the node.
    virtual Action* addAction(Node* node, std::unique_ptr<Action>&& action) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeAllActions(Node* node) = 0;
    virtual void removeActionByTag(Node* node, int tag) = 0;
    virtual Action* getActionByTag(const Node* node, int tag) const = 0;

    // ---- Input -------------------------------------------------------------------------------
    virtual TouchListener* addTouchListener(Node* node) = 0;
    virtual KeyListener* addKeyListener(Node* node) = 0;
    virtual void removeTouchListener(TouchListener* listener) = 0;
    virtual void removeKeyListener(KeyListener* listener) = 0;

    // ---- Screen ------------------------------------------------------------------------------
    virtual Size getVisibleSize() const = 0;

protected:
    ~NodeHost() = default;
};

// The runtime installs a function returning its host; it is called the first time a node needs
// the host, so the host is built on first use. Install once, before the first node is made.
void installNodeHost(NodeHost& (*provider)());
NodeHost& nodeHost();

}  // namespace stove
