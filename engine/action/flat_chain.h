// The common chains of actions held by value. Most of what the game runs is a repeat (forever or
// counted) or a sequence of delays, moves, scales, turns, fades and calls, some of them eased.
// The action manager keeps such a chain as one flat record (and its steps in one array of its
// own), steps it with no virtual call for the built-in interval actions and applies the easing in
// place; every other step (a call, a jump, a nested sequence, anything the game defines) is
// driven through its own interface exactly as a sequence would drive it. The maths below is the
// one the action classes use, so a chain held by value puts its node on the same values to the
// bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "action/action.h"
#include "action/ease.h"
#include "action/ease_curve.h"
#include "core/math.h"
#include "scene/node.h"

namespace stove {

// ---- The maths of the built-in interval actions ----------------------------------------------

inline uint8_t opacityByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}
inline Vec2 moveDelta(Vec2 start, Vec2 end, bool relative) {
    return relative ? end : end - start;
}
inline Vec2 moveAt(Vec2 start, Vec2 delta, float t) {
    return start + delta * t;
}
inline float scaleDelta(float start, float end, bool relative) {
    return relative ? start * end - start : end - start;
}
// The shorter way round, unless relative.
inline float turnDelta(float start, float angle, bool relative) {
    if (relative) return angle;
    float d = std::fmod(angle - start, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
inline uint8_t fadeAt(float start, float end, float t) {
    return opacityByte(start + (end - start) * t);
}

// ---- Storage ---------------------------------------------------------------------------------

// One step of a chain: a built-in interval action (maybe eased) by value, or any other action
// driven through its interface.
struct alignas(64) FlatStep {
    enum class Kind : uint8_t { Delay, Move, Scale, Turn, Fade, Other };

    // Its place in the sequence (seconds into it) and 1 / its length (0 when it takes no time).
    double begin = 0.0;
    double end = 0.0;
    double inverseLength = 0.0;
    // In a repeat-forever of a sequence: while the round's time is below this, the frame neither
    // ends the step nor the round (a bound a little short of the exact one; see flattenChain).
    double plainUntil = -std::numeric_limits<double>::infinity();
    union {
        // An Other step: the action it is driven through.
        FiniteTimeAction* action = nullptr;
        // The rest: where it goes (the end position, the end scales, the angle, the opacity).
        float goal[2];
    };
    // Taken from the node when the step starts.
    float start[2] = {0.0f, 0.0f};
    float delta[2] = {0.0f, 0.0f};
    float rate = 2.0f;
    Kind kind = Kind::Other;
    bool relative = false;
    bool eased = false;
    // An EaseCurve.
    uint8_t curve = 0;

    EaseCurve easeCurve() const { return static_cast<EaseCurve>(curve); }
};
// One cache line a step.
static_assert(sizeof(FlatStep) == 64);

// The chain itself: once or forever, a sequence of steps or one step driven directly. Its time
// (seconds into the chain, into the round when forever) is kept by the action manager beside the
// other chains' times, where a frame reads it with nothing else of the chain.
struct FlatChain {
    // Once, forever, or a counted number of rounds (a Repeat).
    enum class Shape : uint8_t { None, Once, Forever, Counted };

    double inverseDuration = 0.0;
    // One round (forever, counted) or the whole chain (once): the action's float duration, held
    // as the double it is used as.
    double duration = 0.0;
    // Its steps: [first, first + count) of the manager's step array.
    uint32_t first = 0;
    uint16_t count = 0;
    // The step a sequence is at.
    uint16_t current = 0;
    Shape shape = Shape::None;
    // Steps one after another by time; otherwise one step is driven directly by the chain's time.
    bool sequence = false;
    bool currentStarted = false;
    bool stopped = false;
    // The action manager's own flags for the entry: stopped and to be dropped; added during a
    // tick (its first step in that tick gets no time); a repeat-forever (never done by itself, so
    // its step needs no isDone() call after).
    bool dead = false;
    bool addedInTick = false;
    bool endless = false;
    // Counted: whether the round under way has started (a round starts at its first frame).
    bool roundStarted = false;
    // Counted: the rounds in all, and those done.
    uint32_t rounds = 0;
    uint32_t roundsDone = 0;

    // The whole chain's length, as its action has it (a counted repeat's is a float product).
    double length() const {
        return shape == Shape::Counted
                   ? static_cast<double>(
                         std::max(0.0f, static_cast<float>(duration) * static_cast<float>(rounds)))
                   : duration;
    }
};

// The most steps a held sequence has; a longer one is stepped through its own interface.
inline constexpr size_t kMaxFlatSteps = 0xffff;

// When the action tree has a shape a flat chain can hold, appends its steps to `steps`, fills
// `chain` and returns true; otherwise changes nothing and returns false.
bool flattenChain(Action& root, FlatChain& chain, std::vector<FlatStep>& steps);

// The step's start on the node (its start values taken, or the action's own start).
inline void startFlatStep(FlatStep& s, Node* target) {
    switch (s.kind) {
        case FlatStep::Kind::Delay:
            break;
        case FlatStep::Kind::Move: {
            const Vec2 p = target->getPosition();
            const Vec2 d = moveDelta(p, Vec2(s.goal[0], s.goal[1]), s.relative);
            s.start[0] = p.x;
            s.start[1] = p.y;
            s.delta[0] = d.x;
            s.delta[1] = d.y;
            break;
        }
        case FlatStep::Kind::Scale:
            s.start[0] = target->getScaleX();
            s.start[1] = target->getScaleY();
            s.delta[0] = scaleDelta(s.start[0], s.goal[0], s.relative);
            s.delta[1] = scaleDelta(s.start[1], s.goal[1], s.relative);
            break;
        case FlatStep::Kind::Turn:
            s.start[0] = target->getRotation();
            s.delta[0] = turnDelta(s.start[0], s.goal[0], s.relative);
            break;
        case FlatStep::Kind::Fade:
            s.start[0] = static_cast<float>(target->getOpacity());
            break;
        case FlatStep::Kind::Other:
            s.action->startWithTarget(target);
            break;
    }
}

// Whether the step sets its node through the node's own plain setters only (no code of anyone
// else runs, nothing but the one property changes).
inline bool isPlainFlatStep(const FlatStep& s) {
    return s.kind <= FlatStep::Kind::Turn;
}

// A move, scale or turn of the node from `start` by `delta` at (eased) progress t.
[[gnu::always_inline]] inline void placeMovingStep(FlatStep::Kind kind, const float (&start)[2],
                                                   const float (&delta)[2], Node* target, float t) {
    if (kind == FlatStep::Kind::Move) {
        target->setPosition(moveAt(Vec2(start[0], start[1]), Vec2(delta[0], delta[1]), t));
    } else if (kind == FlatStep::Kind::Scale) {
        target->setScale(start[0] + delta[0] * t, start[1] + delta[1] * t);
    } else {
        target->setRotation(start[0] + delta[0] * t);
    }
}

// A move, scale or turn at progress t in 0..1.
[[gnu::always_inline]] inline void updateMovingFlatStep(const FlatStep& s, Node* target, float t) {
    if (s.eased) t = easedProgress(s.easeCurve(), t, s.rate);
    placeMovingStep(s.kind, s.start, s.delta, target, t);
}

// A plain step's state at progress t in 0..1.
inline void updatePlainFlatStep(const FlatStep& s, Node* target, float t) {
    if (s.kind != FlatStep::Kind::Delay) updateMovingFlatStep(s, target, t);
}

// Sets the step's state at progress t in 0..1. May run any code for an Other step (and a fade
// calls the node's own setOpacity): the caller reads its storage afresh after.
inline void updateFlatStep(const FlatStep& s, Node* target, float t) {
    if (isPlainFlatStep(s)) {
        updatePlainFlatStep(s, target, t);
    } else if (s.kind == FlatStep::Kind::Fade) {
        if (s.eased) t = easedProgress(s.easeCurve(), t, s.rate);
        target->setOpacity(fadeAt(s.start[0], s.goal[0], t));
    } else {
        s.action->update(t);
    }
}

// The step's end or stop: only an Other step has anything to do.
inline void stopFlatStep(const FlatStep& s) {
    if (s.kind == FlatStep::Kind::Other) s.action->stop();
}

}  // namespace stove
