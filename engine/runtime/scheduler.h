// The scheduler: per-frame updates and keyed timers of nodes. A node's entries only advance while
// it is running (in the running scene) and not paused. Timers keep to their interval without
// drift: with delay d and interval i the n-th call (n = 0, 1, ...) happens on the first frame at
// or after d + n*i of the node's running time (n*i + i without a delay), whatever the frame step;
// a long frame makes every call that is due, each with dt = the interval.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stove {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // Replaces any timer with the same target and key.
    void schedule(Node* target, const std::string& key, Callback cb, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // Every timer and update of the target.
    void unscheduleAll(Node* target);

    // Per-frame updates first (in the order they were scheduled), then timers.
    void update(float dt);
    // Drops everything (director reset).
    void clear();

    size_t timerCount() const;
    size_t updateCount() const;

private:
    // What a timer keeps besides its clock, held by pointer so that a callback that schedules
    // another timer (growing the list) never moves the callback that is running.
    struct Timer {
        std::string key;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        uint64_t repeat = 0;  // calls left after the first; UINT64_MAX forever
        uint64_t fired = 0;
    };
    // A timer's clock: what a frame reads of every timer, side by side with the others (most
    // frames only take the time on and find the next call not yet due).
    struct TimerClock {
        // nullptr once the timer is dropped (unscheduled or done).
        Node* target = nullptr;
        double elapsed = 0.0;
        // When its next call is due (dueAt of the timer, kept as the calls go).
        double due = 0.0;
        std::unique_ptr<Timer> timer;
    };
    static_assert(sizeof(TimerClock) == 32);
    struct Update {
        Node* target = nullptr;
        bool dead = false;
    };
    static double dueAt(const Timer& t) {
        return t.delay > 0.0 ? t.delay + static_cast<double>(t.fired) * t.interval
                             : static_cast<double>(t.fired + 1) * t.interval;
    }
    void drop(TimerClock& t);
    // Makes the calls of timer i that are due.
    void fire(size_t i, float dt);
    void compact();

    std::vector<TimerClock> timers_;
    std::vector<Update> updates_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace stove
