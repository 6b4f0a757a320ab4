#include "runtime/scheduler.h"

#include <algorithm>
#include <climits>

#include "scene/node.h"

namespace stove {

namespace {
// Frame steps are floats; a due time this close counts as reached, so 330 steps of 1/60 s
// reach 5.5 s.
constexpr double kDueSlack = 1e-6;
// Most calls one timer makes in one frame. A frame far longer than that (a host that passes the
// time spent in the background) skips the surplus instead of freezing the game in catch-up.
constexpr int kMaxCatchUp = 100;

bool runnable(const Node* n) {
    return n->isRunning() && !n->isPaused();
}
}  // namespace

void Scheduler::schedule(Node* target, const std::string& key, Callback cb, float interval,
                         unsigned repeat, float delay) {
    if (!target || !cb) return;
    unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->callback = std::move(cb);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat == UINT_MAX ? UINT64_MAX : repeat;
    TimerClock clock;
    clock.target = target;
    clock.due = dueAt(*t);
    clock.timer = std::move(t);
    timers_.push_back(std::move(clock));
}

void Scheduler::drop(TimerClock& t) {
    t.target = nullptr;
    needsCompact_ = true;
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    // A dropped timer's target is nullptr: no target matches none.
    if (!target) return;
    for (auto& t : timers_)
        if (t.target == target && t.timer->key == key) drop(t);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    if (!target) return false;
    for (const auto& t : timers_)
        if (t.target == target && t.timer->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) return;
    for (const auto& u : updates_)
        if (!u.dead && u.target == target) return;
    updates_.push_back({target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_) {
        if (!u.dead && u.target == target) {
            u.dead = true;
            needsCompact_ = true;
        }
    }
}

void Scheduler::unscheduleAll(Node* target) {
    unscheduleUpdate(target);
    if (!target) return;
    for (auto& t : timers_)
        if (t.target == target) drop(t);
}

void Scheduler::update(float dt) {
    if (needsCompact_) compact();
    updating_ = true;
    // Entries added by the callbacks below start counting from the next frame.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].dead) continue;
        Node* n = updates_[i].target;
        if (runnable(n)) n->update(dt);
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        TimerClock& t = timers_[i];
        if (!t.target || !runnable(t.target)) continue;
        t.elapsed += dt;
        // Most frames: the next call is not yet due.
        if (t.elapsed + kDueSlack < t.due) continue;
        fire(i, dt);
    }
    updating_ = false;
    if (needsCompact_) compact();
}

void Scheduler::fire(size_t i, float dt) {
    // The timer itself stays put (held by pointer); its clock is read afresh after each call,
    // which may schedule more (moving the clocks) or drop this one.
    Timer* t = timers_[i].timer.get();
    int calls = 0;
    while (timers_[i].target) {
        const double elapsed = timers_[i].elapsed;
        if (elapsed + kDueSlack < dueAt(*t)) break;
        if (++calls > kMaxCatchUp && t->interval > 0.0) {
            // Jump to the last call that is due; the beat stays on its grid.
            double since = elapsed - (t->delay > 0.0 ? t->delay : t->interval);
            t->fired = std::max(t->fired, static_cast<uint64_t>(since / t->interval));
            if (t->repeat != UINT64_MAX && t->fired > t->repeat) t->fired = t->repeat;
            calls = 0;
            continue;
        }
        ++t->fired;
        if (t->repeat != UINT64_MAX && t->fired > t->repeat) drop(timers_[i]);
        float arg = t->interval > 0.0 ? static_cast<float>(t->interval) : dt;
        if (t->fired == 1 && t->delay > 0.0) arg = static_cast<float>(t->delay);
        t->callback(arg);
        // An every-frame timer fires once a frame; the target may have been paused or removed
        // by the callback.
        const TimerClock& after = timers_[i];
        if (t->interval <= 0.0 || !after.target || !runnable(after.target)) break;
    }
    timers_[i].due = dueAt(*t);
}

void Scheduler::compact() {
    if (updating_) return;
    std::erase_if(timers_, [](const TimerClock& t) { return !t.target; });
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    needsCompact_ = false;
}

void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
    needsCompact_ = false;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t.target; }));
}

size_t Scheduler::updateCount() const {
    return static_cast<size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](const auto& u) { return !u.dead; }));
}

}  // namespace stove
