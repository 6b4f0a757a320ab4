// Every action the game uses. Each class makes its instances with create(), returning a
// unique_ptr that Node::runAction (or a composite) takes:
//
//     node->runAction(Sequence::create(DelayTime::create(0.5f),
//                                      EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)),
//                                      CallFunc::create([this] { done(); }),
//                                      RemoveSelf::create()));
//
// Zero-length steps of a sequence run in the same frame as the step before them, in order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "action/action.h"
#include "core/math.h"

namespace stove {

using FiniteActionPtr = std::unique_ptr<FiniteTimeAction>;
using IntervalActionPtr = std::unique_ptr<ActionInterval>;

// ---- Composites ------------------------------------------------------------------------------

class Sequence : public ActionInterval {
public:
    // The settings are private and have no getters, so the flat chain reader goes to these fields
    // directly; renaming or retyping one of them means changing that reader too.
    friend struct FlatChainReader;
    static std::unique_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
    // Takes the steps as separate temporaries or moved pointers, because a braced vector list
    // would have to copy its unique_ptrs. Each must convert to a FiniteTimeAction, so a
    // RepeatForever as a step does not compile.
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>&&... actions) {
        std::vector<FiniteActionPtr> list;
        (list.push_back(std::move(actions)), ...);
        // The list is a vector, not a unique_ptr, so this picks the overload above and does not
        // call the template again. The fold pushes left to right, so the arguments' order is the
        // running order.
        return create(std::move(list));
    }
    void startWithTarget(Node* target) override;
    // An ease or composite around this sequence calls update directly and skips step(), where
    // elapsed_ is counted. Progress therefore has to come from t, not from getElapsed().
    void update(float t) override;
    void stop() override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    explicit Sequence(std::vector<FiniteActionPtr> actions);
    // Each action with its place in time, in one array so a frame reads one block; the array
    // lives in the action pools too, next to the sequence.
    struct Step {
        FiniteActionPtr action;
        // Steps of 0.5, 0.1 and 0 seconds occupy 0 to 0.5, 0.5 to 0.6 and 0.6 to 0.6: each begins
        // where the one before it ends. Doubles keep the rounding of long sums small.
        double begin;  // seconds into the sequence
        double end;
        // Turns a time into the step's own progress without a division: for the step from 0.5 to
        // 0.6 it is 10, so 0.55 seconds gives (0.55 - 0.5) * 10 = 0.5. The 0 marks a length that
        // cannot be inverted.
        double inverseLength;  // 0 for a step that takes no time
    };
    template <class T>
    struct PoolAllocator {
        using value_type = T;
        PoolAllocator() = default;
        // Containers may rebind an allocator to another type and convert between the two; there is
        // no state to carry over.
        template <class U>
        PoolAllocator(const PoolAllocator<U>&) {}
        // The pool goes by bytes. With 8-byte pointers a Step takes 32 bytes, so up to eight steps
        // fit the largest pooled slot of 256 bytes, and nine (288) come from the heap.
        T* allocate(size_t n) { return static_cast<T*>(Action::operator new(n * sizeof(T))); }
        // The size must be the one given to allocate, since it alone chooses the free list or the
        // heap. A different size could put the slot on the list of another size class, which would
        // later hand it out as a bigger block than it is.
        void deallocate(T* p, size_t n) { Action::operator delete(p, n * sizeof(T)); }
        // All instances use the same process-wide pools, so memory taken through one may be
        // returned through another, and a moved vector can hand over its block as it is.
        bool operator==(const PoolAllocator&) const { return true; }
    };
    std::vector<Step, PoolAllocator<Step>> steps_;
    // From here on the fields describe one run, not the sequence's settings. A clone is a fresh,
    // unstarted copy, so this progress does not belong in it.
    size_t current_ = 0;
    bool currentStarted_ = false;
    bool stopped_ = false;
};

// All at once; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static std::unique_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
    // Same reasoning as Sequence's template: the pointers are moved in one by one, and only finite
    // actions are accepted.
    template <class... A>
    static std::unique_ptr<Spawn> create(std::unique_ptr<A>&&... actions) {
        std::vector<FiniteActionPtr> list;
        (list.push_back(std::move(actions)), ...);
        return create(std::move(list));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    explicit Spawn(std::vector<FiniteActionPtr> actions);
    std::vector<FiniteActionPtr> actions_;
    // One flag for each child, because shorter children end before the spawn does: beside a child
    // of 0.5 seconds, one of 0.2 is over at t = 0.4 while updates go on to 1.
    std::vector<bool> finished_;
    bool stopped_ = false;
};

// Runs the action `times` times in a row.
class Repeat : public ActionInterval {
public:
    friend struct FlatChainReader;
    // The count is unsigned, so a negative argument turns into a huge number of rounds. Three
    // rounds of a 0.2 second action take 0.6 seconds; t = 0.5 is then 0.3 seconds in, halfway
    // through the second round.
    static std::unique_ptr<Repeat> create(FiniteActionPtr action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    Repeat(FiniteActionPtr action, unsigned times);
    FiniteActionPtr action_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
    bool stopped_ = false;
};

// Runs the action again and again until stopped; never done.
class RepeatForever : public Action {
public:
    friend struct FlatChainReader;
    // The repeated action must be finite, but the result is a plain Action with no duration or
    // update(t). It therefore goes straight to a node and cannot be a step of a Sequence, Spawn or
    // Repeat.
    static std::unique_ptr<RepeatForever> create(FiniteActionPtr action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // The action never ends by itself, so something has to stop it or remove its node.
    bool isDone() const override { return false; }
    void stop() override;
    // Overrides clone itself, as there is no cloneFinite outside the finite actions.
    std::unique_ptr<Action> clone() const override;

private:
    explicit RepeatForever(FiniteActionPtr action);
    FiniteActionPtr action_;
    double elapsed_ = 0.0;
    // One over the inner action's duration, to turn seconds into progress by multiplying: 4 for an
    // action of 0.25 seconds.
    double inverseDuration_ = 0.0;
    bool stopped_ = false;
};

// ---- Instants --------------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    // The function runs once per start: ActionInstant sets its done flag before calling execute,
    // and startWithTarget clears it for another run.
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    // A std::function has to be copyable, so a lambda that captures a unique_ptr does not fit.
    // Captured pointers and references must stay valid until the action has run, and copies of the
    // function share what they point to.
    std::function<void()> fn_;
};

// Calls with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    // The node comes from the run, not from a capture, so a clone run on another node can use the
    // same function.
    static std::unique_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

class Place : public ActionInstant {
public:
    static std::unique_ptr<Place> create(Vec2 position);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;

private:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static std::unique_ptr<Show> create();
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static std::unique_ptr<Hide> create();
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;
};

// The result depends on the state it finds, unlike Show and Hide: two toggles in a row leave the
// node as it was.
class ToggleVisibility : public ActionInstant {
public:
    static std::unique_ptr<ToggleVisibility> create();
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;
};

// Removes the node from its parent (with cleanup: its other actions and timers stop at once).
class RemoveSelf : public ActionInstant {
public:
    // With cleanup the node's other actions end at once, so this belongs last in a chain, as in
    // the example at the top.
    static std::unique_ptr<RemoveSelf> create(bool cleanup = true);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

// Switches a sprite's picture (content size follows); does nothing on other nodes.
class SetTexture : public ActionInstant {
public:
    static std::unique_ptr<SetTexture> create(const std::string& fileName);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    void execute() override;

private:
    explicit SetTexture(std::string f) : file_(std::move(f)) {}
    // Holds the name, not a picture, as a copy of its own, so the caller's string need not outlive
    // create.
    std::string file_;
};

// ---- Intervals -------------------------------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    static std::unique_ptr<DelayTime> create(float duration);
    // Nothing to set: the base class counts the time. A negative duration becomes 0 there, and a
    // zero-length delay is done without dividing by its duration.
    void update(float t) override {}
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using ActionInterval::ActionInterval;
};

class MoveTo : public ActionInterval {
public:
    friend struct FlatChainReader;
    static std::unique_ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    // The flag lets MoveBy share this class: end_ is the target position when it is false and the
    // offset to travel when it is true.
    MoveTo(float d, Vec2 p, bool relative) : ActionInterval(d), end_(p), relative_(relative) {}
    Vec2 end_;
    bool relative_;
    // Values of one run, known only once there is a target. Going from x = 100 to x = 300 gives a
    // delta of 200, so t = 0.25 is at x = 150.
    Vec2 start_, delta_;
};

class MoveBy : public MoveTo {
public:
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta);
    // Overridden so that a copy is again a MoveBy; the movement itself is inherited from MoveTo.
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using MoveTo::MoveTo;
};

// Hops `jumps` times of `height` on the way. With duration 0 it is an instant placement.
class JumpTo : public ActionInterval {
public:
    // The hops share the duration equally: with two jumps the first lands at t = 0.5 and the
    // second at t = 1.
    static std::unique_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    JumpTo(float d, Vec2 p, float h, int j, bool relative)
        : ActionInterval(d), end_(p), height_(h), jumps_(j), relative_(relative) {}
    Vec2 end_;
    float height_;
    int jumps_;
    bool relative_;
    Vec2 start_, delta_;
};

class JumpBy : public JumpTo {
public:
    static std::unique_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using JumpTo::JumpTo;
};

// Cubic Bezier from the start position through two control points to the end point.
struct BezierConfig {
    // All three points are read the same way: as positions by BezierTo, as offsets from the start
    // by BezierBy.
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierTo : public ActionInterval {
public:
    static std::unique_ptr<BezierTo> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    BezierTo(float d, const BezierConfig& c, bool relative)
        : ActionInterval(d), config_(c), relative_(relative) {}
    // Kept as given, since the start position is unknown until the action runs; rel_ holds the
    // offsets worked out for that run. From (100, 50), a BezierTo ending at (300, 200) has a
    // relative end of (200, 150).
    BezierConfig config_;
    bool relative_;
    // Control points relative to the start.
    BezierConfig rel_;
    Vec2 start_;
};

// Control points and end relative to the start position.
class BezierBy : public BezierTo {
public:
    static std::unique_ptr<BezierBy> create(float duration, const BezierConfig& config);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using BezierTo::BezierTo;
};

class ScaleTo : public ActionInterval {
public:
    friend struct FlatChainReader;
    static std::unique_ptr<ScaleTo> create(float duration, float scale);
    static std::unique_ptr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    ScaleTo(float d, float sx, float sy, bool relative)
        : ActionInterval(d), endX_(sx), endY_(sy), relative_(relative) {}
    float endX_, endY_;
    bool relative_;
    // From a scale of 0.5, ScaleTo 2 needs a delta of 1.5, while ScaleBy 2 aims for 1.0 and needs
    // 0.5. A ScaleBy from 0 stays at 0.
    float startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale.
class ScaleBy : public ScaleTo {
public:
    static std::unique_ptr<ScaleBy> create(float duration, float scale);
    static std::unique_ptr<ScaleBy> create(float duration, float sx, float sy);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using ScaleTo::ScaleTo;
};

// Turns the shorter way to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    friend struct FlatChainReader;
    static std::unique_ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    RotateTo(float d, float deg, bool relative)
        : ActionInterval(d), angle_(deg), relative_(relative) {}
    float angle_;
    bool relative_;
    // Going the shorter way from 350 to 10 degrees makes the delta 20, not -340.
    float start_ = 0, delta_ = 0;
};

class RotateBy : public RotateTo {
public:
    static std::unique_ptr<RotateBy> create(float duration, float degrees);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using RotateTo::RotateTo;
};

class FadeTo : public ActionInterval {
public:
    friend struct FlatChainReader;
    // Opacity is one byte, so a larger number wraps before it arrives: 256 becomes 0 and 300
    // becomes 44.
    static std::unique_ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    FadeTo(float d, uint8_t o) : ActionInterval(d), end_(o) {}
    uint8_t end_;
    // The difference of the two ends can be negative (0 - 255 = -255), which a uint8_t cannot
    // hold, so it must be worked out in a wider type.
    uint8_t start_ = 255;
};

// Fades to 255.
class FadeIn : public FadeTo {
public:
    // Start values are captured as in FadeTo, so the fade begins at the node's present opacity,
    // not at 0. A node already at 255 shows no change unless it is made transparent first.
    static std::unique_ptr<FadeIn> create(float duration);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using FadeTo::FadeTo;
};

// Fades to 0.
class FadeOut : public FadeTo {
public:
    static std::unique_ptr<FadeOut> create(float duration);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using FadeTo::FadeTo;
};

class TintTo : public ActionInterval {
public:
    static std::unique_ptr<TintTo> create(float duration, Color3B color);
    static std::unique_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    // Only end_ is a setting; start_ is the node's colour when the run begins.
    Color3B end_, start_;
};

// Drives a ProgressTimer's percentage; does nothing on other nodes.
class ProgressFromTo : public ActionInterval {
public:
    static std::unique_ptr<ProgressFromTo> create(float duration, float fromPercent,
                                                  float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

protected:
    ProgressFromTo(float d, float from, float to, bool fromCurrent)
        : ActionInterval(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    float from_, to_;
    // True for ProgressTo: the run then begins at the timer's own percentage and from_ plays no
    // part.
    bool fromCurrent_;
    // Where this run began. ProgressTo 100 on a timer at 40 covers 60 points, so it stands at 70
    // halfway through.
    float start_ = 0;
};

// From the timer's current percentage.
class ProgressTo : public ProgressFromTo {
public:
    static std::unique_ptr<ProgressTo> create(float duration, float toPercent);
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;

private:
    using ProgressFromTo::ProgressFromTo;
};

}  // namespace stove
