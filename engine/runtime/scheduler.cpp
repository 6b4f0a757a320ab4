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
    t->target = target;
    t->key = key;
    t->callback = std::move(cb);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat == UINT_MAX ? UINT64_MAX : repeat;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            t->dead = true;
            needsCompact_ = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return true;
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
    for (auto& t : timers_) {
        if (!t->dead && t->target == target) {
            t->dead = true;
            needsCompact_ = true;
        }
    }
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
        Timer* t = timers_[i].get();
        if (t->dead || !runnable(t->target)) continue;
        t->elapsed += dt;
        int calls = 0;
        while (!t->dead) {
            double due = t->delay > 0.0 ? t->delay + static_cast<double>(t->fired) * t->interval
                                        : static_cast<double>(t->fired + 1) * t->interval;
            if (t->elapsed + kDueSlack < due) break;
            if (++calls > kMaxCatchUp && t->interval > 0.0) {
                // Jump to the last call that is due; the beat stays on its grid.
                double since = t->elapsed - (t->delay > 0.0 ? t->delay : t->interval);
                t->fired = std::max(t->fired, static_cast<uint64_t>(since / t->interval));
                if (t->repeat != UINT64_MAX && t->fired > t->repeat) t->fired = t->repeat;
                calls = 0;
                continue;
            }
            ++t->fired;
            if (t->repeat != UINT64_MAX && t->fired > t->repeat) {
                t->dead = true;
                needsCompact_ = true;
            }
            float arg = t->interval > 0.0 ? static_cast<float>(t->interval) : dt;
            if (t->fired == 1 && t->delay > 0.0) arg = static_cast<float>(t->delay);
            // The timer object stays put (held by pointer) even if the callback schedules more.
            t->callback(arg);
            // An every-frame timer fires once a frame; the target may have been paused or
            // removed by the callback.
            if (t->interval <= 0.0 || !runnable(t->target)) break;
        }
    }
    updating_ = false;
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    if (updating_) return;
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->dead; });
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
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

size_t Scheduler::updateCount() const {
    return static_cast<size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](const auto& u) { return !u.dead; }));
}

}  // namespace stove
