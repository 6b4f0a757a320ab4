// The action manager: every running action with its target. Actions step while their target is
// running and not paused. An action started during a frame (from a timer, a touch or another
// action) gets its first step in the same frame with no time, so zero-length actions take effect
// at once and timed ones start counting from that moment. Finished and stopped actions are
// dropped after the step; a node's count of running actions is exact at every moment.
//
// The common chains (a repeat-forever, a counted repeat or a sequence of delays, moves, scales,
// turns, fades and calls, eased or not) are held by value (action/flat_chain.h) and stepped here
// with the same arithmetic, in the same order, as the actions themselves would; the action stays
// the handle (for tags and stopping). Everything else is stepped through its own interface.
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
    // One cache line an entry: what the full step of an entry reads first. The entry's own flags
    // (dead, added in the tick, endless) live in the chain's spare bytes.
    struct alignas(64) Entry {
        Node* target = nullptr;
        // Shape None: stepped through the action itself.
        FlatChain chain;
        std::unique_ptr<Action> action;
        // The frame it was added in.
        uint64_t frame = 0;
    };
    static_assert(sizeof(Entry) == 64);

    // Where an entry stands for the quick loop (stepWithin), kept up to date by the full step:
    // dropped (skipped), asleep (a held chain that could go on the quick loop, of a node that does
    // not run: skipped until it does), off the quick loop (stepped in full), or a held chain whose
    // current step is a plain one (or a fade of a node whose opacity is a plain field), already
    // started, with one of the ways of working out its progress.
    enum class Quick : uint8_t {
        Dead,
        Asleep,
        Off,
        ForeverSequence,
        ForeverStep,
        OnceSequence,
        OnceStep,
        CountedSequence,
        CountedStep
    };
    // An entry's time, with how its frames are stepped: what the quick loop reads first, and the
    // only thing of an entry it writes (four to a cache line).
    struct Clock {
        // Seconds into the held chain (into the round, when forever).
        double elapsed = 0.0;
        Quick quick = Quick::Off;
        // The current step's kind and easing (an EaseCurve), while it is on the quick loop.
        FlatStep::Kind kind = FlatStep::Kind::Other;
        bool eased = false;
        uint8_t curve = 0;
        // A counted repeat: the rounds done.
        uint32_t roundsDone = 0;
    };
    static_assert(sizeof(Clock) == 16);
    // What the quick loop reads of an entry besides its clock, one cache line each, copied from
    // the chain and its current step when the entry goes on the quick loop (the step's start and
    // change are taken when it starts, and neither changes while it runs).
    // A counted repeat's rounds in all and the length of one.
    struct Counted {
        uint32_t rounds;
        float length;
    };
    struct alignas(64) Lane {
        Node* target = nullptr;
        // A repeat-forever of a sequence: the step's bound (FlatStep::plainUntil); a sequence
        // run once: the step's end.
        double bound = 0.0;
        union {
            // Forever and once: 1 / the chain's duration.
            double inverseDuration = 0.0;
            // Counted.
            Counted counted;
        };
        double begin = 0.0;
        double inverseLength = 0.0;
        // A move, scale or turn: where it starts and by how much it changes; a fade: the
        // opacity it starts from and (delta[0]) the one it goes to.
        float start[2] = {0.0f, 0.0f};
        float delta[2] = {0.0f, 0.0f};
        float rate = 0.0f;
        // The chain's duration (a float, exactly as the chain holds it as a double; a counted
        // repeat's: all its rounds).
        float duration = 0.0f;
    };
    static_assert(sizeof(Lane) == 64);

    void kill(size_t i);
    void compact();

    // The flat chains: a step can run any code (a call may start or stop actions, growing or
    // marking these arrays), so they are read by index afresh after every step.
    void stepChain(size_t i, float dt);
    // The common frames of held chains, from entry i on, in one tight loop over the entries'
    // clocks and lanes: the round goes on, the current step (a plain one, already started)
    // neither starts nor ends, and the node is set in place. Returns the first entry it leaves
    // for stepOne (or the end).
    size_t stepWithin(size_t i, float dt);
    // An entry the quick loop places: its new time, and its step's progress (not yet eased).
    struct Placing {
        double elapsed;
        Clock* clock;
        const Lane* lane;
        float t;
    };
    // The second pass of stepWithin: takes the time on, and eases and places the nodes, in order.
    [[gnu::noinline]] static void placeBatch(const Placing* begin, const Placing* end);
    // One entry, whatever its state.
    void stepOne(size_t i, float dt, uint64_t frame);
    // A round (forever) or the whole chain (once) at progress t; false once the chain is stopped.
    bool updateBody(size_t i, float t);
    void startBody(size_t i);
    // A counted repeat at progress t (Repeat::update, its rounds being the body).
    void updateCounted(size_t i, float t);
    void stopBody(Entry& e);
    // Ends a sequence's started step, if any (its stop may run code of its own).
    void endCurrentStep(FlatChain& c);
    // Puts the entry on the quick loop (its lane filled in) or takes it off.
    void refreshQuick(size_t i);
    // What the quick loop marks for an entry it moves (nullptr: nothing, in a delay), from the
    // node as it stands now (running).
    Node* markFor(size_t i) const;
    static bool chainDone(double elapsed, const FlatChain& c) {
        return elapsed + kIntervalEndSlack >= c.length();
    }

    // Four arrays in step, one element an entry, in the order the entries were added.
    std::vector<Entry> entries_;
    std::vector<Clock> clocks_;
    std::vector<Lane> lanes_;
    // For an entry on the quick loop: the node its frames mark as changed (see Node::drawMark),
    // nullptr in a delay. Worked out again, with whether the entry sleeps, for all of them when
    // Node::markEdits() moves on.
    std::vector<Node*> marks_;
    uint32_t markEdits_ = 0;
    // The steps of the flat chains, in the order of their entries.
    std::vector<FlatStep> steps_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace stove
