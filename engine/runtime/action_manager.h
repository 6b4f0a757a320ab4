// The action manager: every running action with its target. Actions step while their target is
// running and not paused. An action started during a frame (from a timer, a touch or another
// action) gets its first step in the same frame with no time, so zero-length actions take effect
// at once and timed ones start counting from that moment. Finished and stopped actions are
// dropped after the step; a node's count of running actions is exact at every moment.
//
// The common chains (a repeat-forever or a sequence of delays, moves, scales, turns, fades and
// calls, eased or not) are held by value (action/flat_chain.h) and stepped here with the same
// arithmetic, in the same order, as the actions themselves would; the action stays the handle
// (for tags and stopping). Everything else is stepped through its own interface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "action/action.h"
#include "action/flat_chain.h"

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
    // One cache line an entry, what the tight loop reads first. The entry's own flags (dead, added
    // in the tick, endless) live in the chain's spare bytes.
    struct alignas(64) Entry {
        Node* target = nullptr;
        // Shape None: stepped through the action itself.
        FlatChain chain;
        std::unique_ptr<Action> action;
        // The frame it was added in.
        uint64_t frame = 0;
    };
    static_assert(sizeof(Entry) == 64);
    void kill(Entry& e);
    void compact();

    // The flat chains: a step can run any code (a call may start or stop actions, growing or
    // marking these arrays), so they are read by index afresh after every step.
    void stepChain(size_t i, float dt);
    // The common frames of held chains, from entry i on, in one tight loop: the round goes on,
    // the current step (a plain one, already started) neither starts nor ends, and the node is
    // set in place. Returns the first entry it leaves for stepOne (or the end).
    size_t stepWithin(size_t i, float dt);
    // One entry, whatever its state.
    void stepOne(size_t i, float dt, uint64_t frame);
    // A round (forever) or the whole chain (once) at progress t; false once the chain is stopped.
    bool updateBody(size_t i, float t);
    void startBody(size_t i);
    void stopBody(Entry& e);
    // Ends a sequence's started step, if any (its stop may run code of anyone else).
    void endCurrentStep(FlatChain& c);
    void refreshReady(Entry& e) const;
    static bool chainDone(const FlatChain& c) {
        return c.elapsed + kIntervalEndSlack >= c.duration;
    }

    std::vector<Entry> entries_;
    // The steps of the flat chains, in the order of their entries.
    std::vector<FlatStep> steps_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace stove
