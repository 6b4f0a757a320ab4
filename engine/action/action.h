// Action base classes. An action is run on one node (Node::runAction takes ownership) and stepped
// by the action manager each frame. Finite actions have a duration and are driven by update(t)
// with t going 0..1; instant actions have duration 0 and do their work once. Composites
// (sequence, spawn, repeat) drive their children through update(t), so eases apply to them too
// and time carries exactly from one step to the next.
#pragma once

#include <cstddef>
#include <memory>

namespace stove {

class Node;
// Reads the built-in actions' settings to hold a chain of them by value (action/flat_chain.h).
struct FlatChainReader;

// Frame steps are floats: an interval action this close to its end is at its end.
inline constexpr double kIntervalEndSlack = 1e-6;
// A step of a sequence or a round of a repeat this close to its end is at its end.
inline constexpr double kStepEndSlack = 1e-9;

class Action {
public:
    static constexpr int kInvalidTag = -1;

    virtual ~Action() = default;
    // Actions live in pools of same-size slots, so the ones a frame steps lie close together in
    // memory instead of spread among the nodes.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // A fresh copy, not started (to run the same action on another node).
    virtual std::unique_ptr<Action> clone() const = 0;

    // Called once when run on a target (captures start values).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called when the action ends or is stopped.
    virtual void stop();

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Sets the state at progress t in 0..1.
    virtual void update(float t) = 0;
    std::unique_ptr<Action> clone() const override { return cloneFinite(); }
    virtual std::unique_ptr<FiniteTimeAction> cloneFinite() const = 0;

protected:
    float duration_ = 0.0f;
};

// Duration 0: runs once on its first step (or first update).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void update(float t) override;

protected:
    // The instant's work, done once.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds since start (double, so long runs do not drift).
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);

private:
    double elapsed_ = 0.0;
};

}  // namespace stove
