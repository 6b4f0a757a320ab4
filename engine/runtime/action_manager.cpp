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
// How far ahead the update asks for the nodes and steps it will read.
constexpr size_t kAhead = 4;
}  // namespace

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    if (!target || !action) return nullptr;
    Action* a = action.get();
    Entry e;
    e.target = target;
    e.action = std::move(action);
    e.frame = director().getFrameCount();
    const bool flat = flattenChain(*a, e.chain, steps_);
    // After the chain is filled (which starts it afresh).
    e.chain.addedInTick = director().isTicking();
    e.chain.endless = typeid(*a) == typeid(RepeatForever);
    entries_.push_back(std::move(e));
    ++target->runningActions_;
    if (flat) {
        // The action stays the handle: it knows its target, the chain does the rest.
        a->Action::startWithTarget(target);
        startBody(entries_.size() - 1);
        refreshReady(entries_.back());
    } else {
        a->startWithTarget(target);
    }
    return a;
}

void ActionManager::kill(Entry& e) {
    if (e.chain.dead) return;
    e.chain.dead = true;
    --e.target->runningActions_;
    needsCompact_ = true;
    e.chain.ready = FlatChain::Ready::No;
    if (e.chain.shape != FlatChain::Shape::None) {
        stopBody(e);
    } else {
        e.action->stop();
    }
}

// ---- Flat chains -----------------------------------------------------------------------------
// Each mirrors an action's own step: RepeatForever::step and ActionInterval::step for the chain,
// Sequence::update and Sequence::stop for its body.

void ActionManager::refreshReady(Entry& e) const {
    const FlatChain& c = e.chain;
    if (e.chain.dead || e.chain.addedInTick || c.shape == FlatChain::Shape::None ||
        (c.shape == FlatChain::Shape::Forever && !(c.duration > 0.0)) ||
        (c.sequence && (!c.currentStarted || c.current >= c.count))) {
        e.chain.ready = FlatChain::Ready::No;
        return;
    }
    if (!isPlainFlatStep(steps_[c.first + (c.sequence ? c.current : 0)]))
        e.chain.ready = FlatChain::Ready::No;
    else if (c.shape == FlatChain::Shape::Forever && c.sequence)
        e.chain.ready = FlatChain::Ready::ForeverSequence;
    else
        e.chain.ready = FlatChain::Ready::Other;
}

void ActionManager::startBody(size_t i) {
    FlatChain& c = entries_[i].chain;
    if (c.sequence) {
        c.current = 0;
        c.currentStarted = false;
    } else {
        startFlatStep(steps_[c.first], entries_[i].target);
    }
}

void ActionManager::endCurrentStep(FlatChain& c) {
    if (c.sequence && c.currentStarted && c.current < c.count) {
        c.currentStarted = false;
        // Last: the step's stop may run code of its own.
        stopFlatStep(steps_[c.first + c.current]);
    }
}

void ActionManager::stopBody(Entry& e) {
    FlatChain& c = e.chain;
    if (c.stopped) return;
    c.stopped = true;
    endCurrentStep(c);
}

bool ActionManager::updateBody(size_t i, float t) {
    if (!entries_[i].chain.sequence) {
        updateFlatStep(steps_[entries_[i].chain.first], entries_[i].target, t);
        return !entries_[i].chain.stopped;
    }
    const double now = static_cast<double>(t) * entries_[i].chain.duration;
    for (;;) {
        FlatChain& c = entries_[i].chain;
        if (c.current >= c.count || c.stopped) break;
        Node* target = entries_[i].target;
        const size_t k = c.first + c.current;
        if (!c.currentStarted) {
            startFlatStep(steps_[k], target);
            entries_[i].chain.currentStarted = true;
        }
        const FlatStep& s = steps_[k];
        if (t >= 1.0f || now + kStepEndSlack >= s.end) {
            updateFlatStep(s, target, 1.0f);
            // The step may have removed the node (and so stopped this chain).
            if (entries_[i].chain.stopped) return false;
            stopFlatStep(steps_[k]);
            FlatChain& after = entries_[i].chain;
            ++after.current;
            after.currentStarted = false;
        } else {
            updateFlatStep(s, target, static_cast<float>((now - s.begin) * s.inverseLength));
            break;
        }
    }
    return !entries_[i].chain.stopped;
}

size_t ActionManager::stepWithin(size_t i, float dt) {
    // Read once: nothing in this loop runs code of anyone else, so the arrays stay put.
    Entry* const entries = entries_.data();
    const size_t count = entries_.size();
    const FlatStep* const steps = steps_.data();
    // Two passes over a batch of entries: the first does the chains' bookkeeping and notes where
    // each step stands, the second eases and places the nodes. Apart, each loop is short enough
    // for the processor to work on several entries at once (the easing's maths is slow to
    // finish, and the bookkeeping between two of them would otherwise fill the wait). The nodes
    // are placed in the entries' order, before anything else runs.
    constexpr size_t kBatch = 64;
    // One array a field: each is filled with a single store.
    const FlatStep* placeStep[kBatch];
    Node* placeTarget[kBatch];
    float placeAt[kBatch];
    // A batch that fills up is followed by another; one that stops short ended at the last
    // entry or at one that needs the full step.
    for (size_t n = kBatch; n == kBatch;) {
        n = 0;
        for (; n < kBatch && i < count; ++i) {
            Entry& e = entries[i];
            FlatChain& c = e.chain;
            const FlatChain::Ready ready = c.ready;
            if (ready == FlatChain::Ready::No) {
                if (c.dead) continue;
                break;
            }
            if (!runnable(e.target)) continue;
            const double elapsed = c.elapsed + dt;
            const FlatStep* s = steps + c.first;
            float t;
            if (ready == FlatChain::Ready::ForeverSequence) [[likely]] {
                s += c.current;
                // Neither the step nor the round ends in this frame: the step's bound is a little
                // short of the full step's exact tests, and a time past it goes through them.
                if (!(elapsed < s->plainUntil)) break;
                const double now =
                    static_cast<double>(static_cast<float>(elapsed * c.inverseDuration)) *
                    c.duration;
                t = static_cast<float>((now - s->begin) * s->inverseLength);
            } else {
                // The round (or the chain) must go on past this frame.
                if (elapsed + kIntervalEndSlack >= c.duration) break;
                t = c.shape == FlatChain::Shape::Forever
                        ? static_cast<float>(elapsed * c.inverseDuration)
                        : static_cast<float>(elapsed / c.duration);
                if (c.sequence) {
                    if (t >= 1.0f) break;
                    s += c.current;
                    const double now = static_cast<double>(t) * c.duration;
                    if (now + kStepEndSlack >= s->end) break;
                    t = static_cast<float>((now - s->begin) * s->inverseLength);
                }
            }
            c.elapsed = elapsed;
            if (s->kind == FlatStep::Kind::Delay) continue;
            placeStep[n] = s;
            placeTarget[n] = e.target;
            placeAt[n] = t;
            ++n;
        }
        for (size_t k = 0; k < n; ++k)
            updateMovingFlatStep(*placeStep[k], placeTarget[k], placeAt[k]);
    }
    return i;
}

void ActionManager::stepChain(size_t i, float dt) {
    FlatChain& c = entries_[i].chain;
    if (c.shape == FlatChain::Shape::Once) {
        c.elapsed += dt;
        if (chainDone(c)) {
            updateBody(i, 1.0f);
        } else {
            updateBody(i, static_cast<float>(c.elapsed / c.duration));
        }
        return;
    }
    const double d = c.duration;
    // Ends a round and starts the next; a sequence's steps have all ended with its round.
    auto nextRound = [this, i] {
        endCurrentStep(entries_[i].chain);
        startBody(i);
    };
    if (d <= 0.0) {
        // A round that takes no time runs once a frame.
        if (!updateBody(i, 1.0f)) return;
        nextRound();
        return;
    }
    c.elapsed += dt;
    // Rounds end exactly every d seconds; the time past the end carries into the next round.
    while (entries_[i].chain.elapsed + kIntervalEndSlack >= d) {
        if (!updateBody(i, 1.0f)) return;
        FlatChain& r = entries_[i].chain;
        r.elapsed -= d;
        if (r.elapsed < 0.0) r.elapsed = 0.0;
        nextRound();
    }
    const FlatChain& r = entries_[i].chain;
    updateBody(i, static_cast<float>(r.elapsed * r.inverseDuration));
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action.get() == action && !entries_[i].chain.dead) {
            kill(entries_[i]);
            return;
        }
    }
}

void ActionManager::removeAll(Node* target) {
    if (!target || target->runningActions_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].target == target && !entries_[i].chain.dead) kill(entries_[i]);
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target == target && !e.chain.dead && e.action->getTag() == tag) {
            kill(e);
            return;
        }
    }
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (const Entry& e : entries_)
        if (e.target == target && !e.chain.dead && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

void ActionManager::compact() {
    // The steps lie in the order of their entries: move the living ones down, then drop the rest.
    size_t write = 0;
    for (Entry& e : entries_) {
        if (e.chain.dead || e.chain.shape == FlatChain::Shape::None) continue;
        if (e.chain.first != write)
            std::copy(steps_.begin() + e.chain.first,
                      steps_.begin() + e.chain.first + e.chain.count,
                      steps_.begin() + static_cast<std::ptrdiff_t>(write));
        e.chain.first = static_cast<uint32_t>(write);
        write += e.chain.count;
    }
    steps_.resize(write);
    std::erase_if(entries_, [](const Entry& e) { return e.chain.dead; });
    needsCompact_ = false;
}

void ActionManager::stepOne(size_t i, float dt, uint64_t frame) {
    // The actions of anyone else are spread over the heap: ask for one a few ahead.
    if (i + kAhead < entries_.size() && entries_[i + kAhead].chain.shape == FlatChain::Shape::None)
        __builtin_prefetch(entries_[i + kAhead].action.get());
    Entry& e = entries_[i];
    if (e.chain.dead || !runnable(e.target)) return;
    float step = dt;
    if (e.chain.addedInTick) [[unlikely]] {
        if (e.frame == frame) step = 0.0f;
        e.chain.addedInTick = false;
    }
    if (e.chain.shape != FlatChain::Shape::None) {
        const bool once = e.chain.shape == FlatChain::Shape::Once;
        stepChain(i, step);
        Entry& after = entries_[i];
        if (once && !after.chain.dead && chainDone(after.chain)) kill(after);
        if (!after.chain.dead) refreshReady(after);
        return;
    }
    Action* a = e.action.get();
    const bool endless = e.chain.endless;
    a->step(step);
    // The step may have added entries (moving the vector) or stopped this one.
    if (endless) return;
    Entry& after = entries_[i];
    if (!after.chain.dead && a->isDone()) kill(after);
}

void ActionManager::update(float dt) {
    if (needsCompact_ && !updating_) compact();
    updating_ = true;
    const uint64_t frame = director().getFrameCount();
    // Actions started by the actions stepped here are stepped in the same frame (with no time),
    // so chains of instant steps finish at once.
    for (size_t i = 0; i < entries_.size(); ++i) {
        i = stepWithin(i, dt);
        if (i < entries_.size()) stepOne(i, dt, frame);
    }
    updating_ = false;
    if (needsCompact_) compact();
}

void ActionManager::clear() {
    for (Entry& e : entries_)
        if (!e.chain.dead) --e.target->runningActions_;
    entries_.clear();
    steps_.clear();
    needsCompact_ = false;
}

size_t ActionManager::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.chain.dead; }));
}

}  // namespace stove
