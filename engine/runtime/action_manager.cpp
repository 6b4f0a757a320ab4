#include "runtime/action_manager.h"

#include <algorithm>
#include <typeinfo>

#include "action/action.h"
#include "action/actions.h"
#include "runtime/director.h"
#include "scene/node.h"

namespace stove {

namespace {
bool runnable(const Node* n) {
    return n->isRunning() && !n->isPaused();
}
}  // namespace

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    if (!target || !action) return nullptr;
    Action* a = action.get();
    Entry e;
    e.target = target;
    e.action = std::move(action);
    e.addedInTick = director().isTicking();
    e.endless = typeid(*a) == typeid(RepeatForever);
    e.frame = director().getFrameCount();
    entries_.push_back(std::move(e));
    ++target->runningActions_;
    a->startWithTarget(target);
    return a;
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    --e.target->runningActions_;
    needsCompact_ = true;
    e.action->stop();
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action.get() == action && !entries_[i].dead) {
            kill(entries_[i]);
            return;
        }
    }
}

void ActionManager::removeAll(Node* target) {
    if (!target || target->runningActions_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].target == target && !entries_[i].dead) kill(entries_[i]);
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.dead && e.action->getTag() == tag) {
            kill(e);
            return;
        }
    }
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (const Entry& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

void ActionManager::update(float dt) {
    if (needsCompact_ && !updating_) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        needsCompact_ = false;
    }
    updating_ = true;
    const uint64_t frame = director().getFrameCount();
    // Actions started by the actions stepped here are stepped in the same frame (with no time),
    // so chains of instant steps finish at once.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The actions and their nodes are spread over the heap: ask for one a few ahead.
        if (i + 4 < entries_.size()) {
            __builtin_prefetch(entries_[i + 4].target);
            __builtin_prefetch(entries_[i + 4].action.get());
        }
        Entry& e = entries_[i];
        if (e.dead || !runnable(e.target)) continue;
        float step = dt;
        if (e.addedInTick) [[unlikely]] {
            if (e.frame == frame) step = 0.0f;
            e.addedInTick = false;
        }
        Action* a = e.action.get();
        const bool endless = e.endless;
        a->step(step);
        // The step may have added entries (moving the vector) or stopped this one.
        if (endless) continue;
        Entry& after = entries_[i];
        if (!after.dead && a->isDone()) kill(after);
    }
    updating_ = false;
    if (needsCompact_) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        needsCompact_ = false;
    }
}

void ActionManager::clear() {
    for (Entry& e : entries_)
        if (!e.dead) --e.target->runningActions_;
    entries_.clear();
    needsCompact_ = false;
}

size_t ActionManager::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace stove
