/*
 * Owns the touch and key listeners and runs their handlers. A beginning touch is offered to
 * listeners in draw order, and its claimants are stored in active_ under the touch id, where later
 * phases find them. Handlers may add or remove listeners, so removal only sets dead_, and
 * compact() frees the objects once dispatching_ is back at zero. Code that runs handlers must
 * raise dispatching_ first, then lower it and call compact().
 */
#include "runtime/event_dispatcher.h"

#include <algorithm>

#include "runtime/director.h"
#include "scene/node.h"

namespace stove {

// The list owns the listener. The returned pointer survives growth of the vector and is good until
// the listener is removed or clear() runs.
TouchListener* EventDispatcher::addTouchListener(Node* node) {
    auto l = std::make_unique<TouchListener>();
    l->node_ = node;
    l->order_ = nextOrder_++;
    touch_.push_back(std::move(l));
    return touch_.back().get();
}

KeyListener* EventDispatcher::addKeyListener(Node* node) {
    auto l = std::make_unique<KeyListener>();
    l->node_ = node;
    keys_.push_back(std::move(l));
    return keys_.back().get();
}

// Outside a dispatch this frees the listener at once. Inside one it only silences it, so a handler
// can remove its own listener without destroying the function that is running.
void EventDispatcher::removeTouchListener(TouchListener* listener) {
    if (!listener) return;
    for (auto& l : touch_) {
        if (l.get() == listener) {
            l->dead_ = true;
            needsCompact_ = true;
        }
    }
    compact();
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    if (!listener) return;
    for (auto& l : keys_) {
        if (l.get() == listener) {
            l->dead_ = true;
            needsCompact_ = true;
        }
    }
    compact();
}

void EventDispatcher::removeListenersFor(Node* node) {
    bool any = false;
    for (auto& l : touch_) {
        if (l->node_ == node && !l->dead_) l->dead_ = any = true;
    }
    for (auto& l : keys_) {
        if (l->node_ == node && !l->dead_) l->dead_ = any = true;
    }
    if (any) {
        needsCompact_ = true;
        compact();
    }
}

// dead_ is tested first so that a removed listener's node is never dereferenced.
bool EventDispatcher::hears(const TouchListener& l, Node* scene) const {
    return !l.dead_ && l.enabled_ && l.node_->isRunning() && !l.node_->isPaused() &&
           l.node_->getRoot() == scene;
}

void EventDispatcher::dispatchTouch(int id, TouchPhase phase, Vec2 location, Node* scene) {
    ++dispatching_;
    auto found = std::find_if(active_.begin(), active_.end(),
                              [id](const Active& a) { return a.touch.id == id; });
    if (phase == TouchPhase::Began) {
        if (found != active_.end()) {
            // A touch that began again without ending: the first one is over.
            Active old = std::move(*found);
            // Erased before the handlers run, since they may change active_ and make found
            // invalid.
            active_.erase(found);
            for (TouchListener* l : old.claimants)
                if (!l->dead_ && l->onTouchCancelled) l->onTouchCancelled(old.touch);
        }
        if (scene) {
            director().assignDrawOrder(scene);
            order_.clear();
            for (auto& l : touch_)
                if (hears(*l, scene) && l->onTouchBegan) order_.push_back(l.get());
            // Topmost node first; on one node, the listener added first.
            std::sort(order_.begin(), order_.end(), [](TouchListener* a, TouchListener* b) {
                // With draw orders 3, 7 and 7 for listeners added first, second and third, the
                // second is asked first, then the third, then the first.
                if (a->node_->drawOrder_ != b->node_->drawOrder_)
                    return a->node_->drawOrder_ > b->node_->drawOrder_;
                return a->order_ < b->order_;
            });
            Active active;
            active.touch.id = id;
            active.touch.location = active.touch.previousLocation = active.touch.startLocation =
                location;
            for (TouchListener* l : order_) {
                // An earlier handler may have removed, disabled or paused this one.
                if (!hears(*l, scene)) continue;
                if (l->onTouchBegan(active.touch)) {
                    active.claimants.push_back(l);
                    if (l->swallow_) break;
                }
            }
            if (!active.claimants.empty()) active_.push_back(std::move(active));
        }
    } else if (found != active_.end()) {
        found->touch.previousLocation = found->touch.location;
        found->touch.location = location;
        // Handlers may begin or cancel touches and so change active_, hence the copy. A finished
        // touch is off the list before its handlers run.
        Active current = *found;
        if (phase != TouchPhase::Moved) active_.erase(found);
        for (TouchListener* l : current.claimants) {
            if (l->dead_) continue;
            // Cancellation skips hears(), so a claimant that is paused or disabled by now is still
            // told.
            if (phase == TouchPhase::Cancelled) {
                if (l->onTouchCancelled) l->onTouchCancelled(current.touch);
                continue;
            }
            if (!hears(*l, scene)) continue;
            if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(current.touch);
            if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(current.touch);
        }
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchKeyReleased(KeyCode key, Node* scene) {
    ++dispatching_;
    // Listeners added by a handler lie beyond n and wait for the next key. Indexes stay valid
    // because compact() erases nothing during a dispatch.
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        KeyListener* l = keys_[i].get();
        if (l->dead_ || !l->enabled_ || !l->onKeyReleased) continue;
        if (!l->node_->isRunning() || l->node_->isPaused() || l->node_->getRoot() != scene)
            continue;
        l->onKeyReleased(key);
    }
    --dispatching_;
    compact();
}

void EventDispatcher::cancelAllTouches() {
    // The swap leaves active_ free for touches that handlers begin. The raised count keeps the
    // listeners in old alive through the loop.
    std::vector<Active> old;
    old.swap(active_);
    ++dispatching_;
    for (Active& a : old)
        for (TouchListener* l : a.claimants)
            if (!l->dead_ && l->onTouchCancelled) l->onTouchCancelled(a.touch);
    --dispatching_;
    compact();
}

void EventDispatcher::compact() {
    if (dispatching_ > 0 || !needsCompact_) return;
    // Claimants go first, because the test reads dead_ through raw pointers to objects the next
    // line frees.
    for (Active& a : active_) std::erase_if(a.claimants, [](TouchListener* l) { return l->dead_; });
    std::erase_if(touch_, [](const std::unique_ptr<TouchListener>& l) { return l->dead_; });
    std::erase_if(keys_, [](const std::unique_ptr<KeyListener>& l) { return l->dead_; });
    needsCompact_ = false;
}

void EventDispatcher::clear() {
    active_.clear();
    touch_.clear();
    keys_.clear();
    order_.clear();
    needsCompact_ = false;
}

size_t EventDispatcher::touchListenerCount() const {
    return static_cast<size_t>(
        std::count_if(touch_.begin(), touch_.end(), [](const auto& l) { return !l->dead_; }));
}

}  // namespace stove
