// The action manager: every running action with its target. Actions step while their target is
// running and not paused. An action started during a frame (from a timer, a touch or another
// action) gets its first step in the same frame with no time, so zero-length actions take effect
// at once and timed ones start counting from that moment. Finished and stopped actions are
// dropped after the step; a node's count of running actions is exact at every moment.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "action/action.h"

namespace stove {

class Node;

class ActionManager {
public:
    Action* add(Node* target, std::unique_ptr<Action> action);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(Node* target, int tag);
    Action* getByTag(const Node* target, int tag) const;

    void update(float dt);
    void clear();
    size_t size() const;

private:
    struct Entry {
        Node* target = nullptr;
        std::unique_ptr<Action> action;
        bool dead = false;
        // Added during a tick: its first step in that tick gets no time.
        bool addedInTick = false;
        // A repeat-forever is never done by itself, so its step needs no isDone() call after.
        bool endless = false;
        uint64_t frame = 0;
    };
    void kill(Entry& e);

    std::vector<Entry> entries_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace stove
