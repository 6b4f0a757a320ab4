#include "runtime/action_manager.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "action/action.h"
#include "action/actions.h"
#include "runtime/director.h"
#include "scene/node.h"
#include "scene/sprite.h"

namespace stove {

namespace {
bool runnable(const Node* n) {
    return n->isRunning() && !n->isPaused();
}
// Whether the node's setOpacity is the plain node's (it only stores the value), so that a fade
// of it runs no code of anyone else and may go in the quick loop: a plain node or a sprite (a
// class derived from them may have its own).
static_assert(std::is_same_v<decltype(&Sprite::setOpacity), void (Node::*)(uint8_t)>,
              "a sprite's opacity is the plain node's");
bool plainOpacity(const Node* n) {
    const std::type_info& type = typeid(*n);
    return type == typeid(Sprite) || type == typeid(Node);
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
    clocks_.emplace_back();
    lanes_.emplace_back();
    marks_.emplace_back();
    ++target->runningActions_;
    const size_t i = entries_.size() - 1;
    if (flat) {
        // The action stays the handle: it knows its target, the chain does the rest (a counted
        // repeat starts its first round at its first frame).
        a->Action::startWithTarget(target);
        if (entries_[i].chain.shape != FlatChain::Shape::Counted) startBody(i);
        refreshQuick(i);
    } else {
        a->startWithTarget(target);
    }
    return a;
}

void ActionManager::kill(size_t i) {
    Entry& e = entries_[i];
    if (e.chain.dead) return;
    e.chain.dead = true;
    clocks_[i].quick = Quick::Dead;
    --e.target->runningActions_;
    needsCompact_ = true;
    if (e.chain.shape != FlatChain::Shape::None) {
        stopBody(e);
    } else {
        e.action->stop();
    }
}

// ---- Flat chains -----------------------------------------------------------------------------
// Each mirrors an action's own step: RepeatForever::step and ActionInterval::step for the chain
// (with Repeat::update for a counted one), Sequence::update and Sequence::stop for its body.

void ActionManager::refreshQuick(size_t i) {
    const Entry& e = entries_[i];
    const FlatChain& c = e.chain;
    Clock& clock = clocks_[i];
    if (c.dead) {
        clock.quick = Quick::Dead;
        return;
    }
    clock.quick = Quick::Off;
    const bool counted = c.shape == FlatChain::Shape::Counted;
    if (c.addedInTick || c.shape == FlatChain::Shape::None ||
        (c.shape == FlatChain::Shape::Forever && !(c.duration > 0.0)) ||
        (counted && !c.roundStarted) || (c.sequence && (!c.currentStarted || c.current >= c.count)))
        return;
    const FlatStep& s = steps_[c.first + (c.sequence ? c.current : 0)];
    if (!isPlainFlatStep(s) && !(s.kind == FlatStep::Kind::Fade && plainOpacity(e.target))) return;
    // A node that does not run keeps its chain as it stands (its time included) until it runs
    // again, which Node::markEdits() tells.
    if (!runnable(e.target)) {
        clock.quick = Quick::Asleep;
        return;
    }
    const bool forever = c.shape == FlatChain::Shape::Forever;
    clock.quick = forever   ? (c.sequence ? Quick::ForeverSequence : Quick::ForeverStep)
                  : counted ? (c.sequence ? Quick::CountedSequence : Quick::CountedStep)
                            : (c.sequence ? Quick::OnceSequence : Quick::OnceStep);
    clock.kind = s.kind;
    clock.eased = s.eased;
    clock.curve = s.curve;
    clock.roundsDone = c.roundsDone;
    Lane& lane = lanes_[i];
    lane.target = e.target;
    lane.bound = forever ? s.plainUntil : s.end;
    if (counted) {
        lane.counted.rounds = c.rounds;
        lane.counted.length = static_cast<float>(c.duration);
    } else {
        lane.inverseDuration = c.inverseDuration;
    }
    lane.begin = s.begin;
    lane.inverseLength = s.inverseLength;
    std::copy(std::begin(s.start), std::end(s.start), lane.start);
    std::copy(std::begin(s.delta), std::end(s.delta), lane.delta);
    if (s.kind == FlatStep::Kind::Fade) lane.delta[0] = s.goal[0];
    lane.rate = s.rate;
    lane.duration = static_cast<float>(c.length());
    marks_[i] = markFor(i);
}

Node* ActionManager::markFor(size_t i) const {
    return clocks_[i].kind == FlatStep::Kind::Delay ? nullptr : lanes_[i].target->drawMark();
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
    Clock* const clocks = clocks_.data();
    const Lane* const lanes = lanes_.data();
    const size_t count = entries_.size();
    // A node with running actions changed parents (or its children), or was paused, resumed,
    // entered or left the scene since the marks were worked out: work them out again, and which
    // entries sleep.
    if (markEdits_ != Node::markEdits()) [[unlikely]] {
        markEdits_ = Node::markEdits();
        for (size_t k = 0; k < count; ++k)
            if (clocks[k].quick == Quick::Asleep || clocks[k].quick > Quick::Off) refreshQuick(k);
    }
    Node* const* const marks = marks_.data();
    const double step = dt;
    // Two passes over a batch of entries: the first works out where each chain's step stands
    // from its clock and lane alone, the second reads the nodes (a line each, far apart: asking
    // for them ahead only slowed the loop), takes the time on, and eases and places them. Apart,
    // each loop is short enough for the processor to work on several entries at once (the
    // easing's maths is slow to finish, and the bookkeeping between two of them would otherwise
    // fill the wait). The nodes are placed in the entries' order, before anything else runs.
    constexpr size_t kBatch = 64;
    Placing batch[kBatch];
    for (;;) {
        const size_t stop = std::min(count, i + kBatch);
        Placing* out = batch;
        // The node last marked: a run of siblings (most of a row) marks their parent once.
        Node* lastMark = nullptr;
        for (; i < stop; ++i) {
            const Quick quick = clocks[i].quick;
            const Lane& lane = lanes[i];
            const double elapsed = clocks[i].elapsed + step;
            const double duration = lane.duration;
            float t;
            if (quick == Quick::ForeverSequence) [[likely]] {
                // Neither the step nor the round ends in this frame: the step's bound is a little
                // short of the full step's exact tests, and a time past it goes through them.
                if (!(elapsed < lane.bound)) break;
                const double now =
                    static_cast<double>(static_cast<float>(elapsed * lane.inverseDuration)) *
                    duration;
                t = static_cast<float>((now - lane.begin) * lane.inverseLength);
            } else {
                if (quick <= Quick::Off) {
                    if (quick != Quick::Off) continue;
                    break;
                }
                // The round (or the chain) must go on past this frame.
                if (elapsed + kIntervalEndSlack >= duration) break;
                if (quick == Quick::ForeverStep) {
                    t = static_cast<float>(elapsed * lane.inverseDuration);
                } else if (quick >= Quick::CountedSequence) {
                    // The round must go on past this frame too; then the round's own progress.
                    t = static_cast<float>(elapsed / duration);
                    if (t >= 1.0f) break;
                    const double rounds = static_cast<double>(t) * lane.counted.rounds;
                    const double done = clocks[i].roundsDone;
                    if (rounds + kStepEndSlack >= done + 1.0) break;
                    t = static_cast<float>(rounds - done);
                    if (quick == Quick::CountedSequence) {
                        if (t >= 1.0f) break;
                        const double now =
                            static_cast<double>(t) * static_cast<double>(lane.counted.length);
                        if (now + kStepEndSlack >= lane.bound) break;
                        t = static_cast<float>((now - lane.begin) * lane.inverseLength);
                    }
                } else {
                    t = static_cast<float>(elapsed / duration);
                    if (quick == Quick::OnceSequence) {
                        if (t >= 1.0f) break;
                        const double now = static_cast<double>(t) * duration;
                        if (now + kStepEndSlack >= lane.bound) break;
                        t = static_cast<float>((now - lane.begin) * lane.inverseLength);
                    }
                }
            }
            // What is placed below is marked here (a node that does not run, or waits in a
            // delay, is not moved and marks nothing).
            if (Node* const m = marks[i]; m != lastMark) [[unlikely]] {
                if (m) m->touchDraw();
                lastMark = m;
            }
            out->elapsed = elapsed;
            out->clock = &clocks[i];
            out->lane = &lane;
            out->t = t;
            ++out;
        }
        placeBatch(batch, out);
        // A batch that ran to its end is followed by another; one that stopped short met an
        // entry that needs the full step.
        if (i != stop || i == count) return i;
    }
}

void ActionManager::placeBatch(const Placing* begin, const Placing* end) {
    for (const Placing* p = begin; p != end; ++p) {
        // The easing first (its maths calls out: little is kept across the call, and the node's
        // line comes in meanwhile); it changes nothing, so a delay's is only thrown away.
        float t = p->t;
        if (p->clock->eased)
            t = easedProgress(static_cast<EaseCurve>(p->clock->curve), t, p->lane->rate);
        const Lane& lane = *p->lane;
        // Runs (a node that does not is asleep).
        Node* const target = lane.target;
        Clock& clock = *p->clock;
        clock.elapsed = p->elapsed;
        const FlatStep::Kind kind = clock.kind;
        if (kind == FlatStep::Kind::Move) [[likely]] {
            // Marked by the first pass.
            target->setPositionUnmarked(
                moveAt(Vec2(lane.start[0], lane.start[1]), Vec2(lane.delta[0], lane.delta[1]), t));
        } else if (kind == FlatStep::Kind::Fade) {
            // The function the node's class has (see plainOpacity), called straight.
            target->Node::setOpacity(fadeAt(lane.start[0], lane.delta[0], t));
        } else if (kind != FlatStep::Kind::Delay) {
            placeMovingStep(kind, lane.start, lane.delta, target, t);
        }
    }
}

void ActionManager::updateCounted(size_t i, float t) {
    const double rounds = static_cast<double>(t) * entries_[i].chain.rounds;
    for (;;) {
        FlatChain& c = entries_[i].chain;
        if (c.roundsDone >= c.rounds || c.stopped) break;
        if (!c.roundStarted) {
            startBody(i);
            entries_[i].chain.roundStarted = true;
        }
        const double done = entries_[i].chain.roundsDone;
        if (t >= 1.0f || rounds + kStepEndSlack >= done + 1.0) {
            if (!updateBody(i, 1.0f)) return;
            // The round's end may run code of anyone else.
            endCurrentStep(entries_[i].chain);
            FlatChain& after = entries_[i].chain;
            ++after.roundsDone;
            after.roundStarted = false;
        } else {
            updateBody(i, static_cast<float>(rounds - done));
            break;
        }
    }
}

void ActionManager::stepChain(size_t i, float dt) {
    FlatChain& c = entries_[i].chain;
    if (c.shape == FlatChain::Shape::Counted) {
        const double elapsed = clocks_[i].elapsed += dt;
        updateCounted(i, chainDone(elapsed, c) ? 1.0f : static_cast<float>(elapsed / c.length()));
        return;
    }
    if (c.shape == FlatChain::Shape::Once) {
        const double elapsed = clocks_[i].elapsed += dt;
        if (chainDone(elapsed, c)) {
            updateBody(i, 1.0f);
        } else {
            updateBody(i, static_cast<float>(elapsed / c.duration));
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
    clocks_[i].elapsed += dt;
    // Rounds end exactly every d seconds; the time past the end carries into the next round.
    while (clocks_[i].elapsed + kIntervalEndSlack >= d) {
        if (!updateBody(i, 1.0f)) return;
        double& elapsed = clocks_[i].elapsed;
        elapsed -= d;
        if (elapsed < 0.0) elapsed = 0.0;
        nextRound();
    }
    updateBody(i, static_cast<float>(clocks_[i].elapsed * entries_[i].chain.inverseDuration));
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action.get() == action && !entries_[i].chain.dead) {
            kill(i);
            return;
        }
    }
}

void ActionManager::removeAll(Node* target) {
    if (!target || target->runningActions_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].target == target && !entries_[i].chain.dead) kill(i);
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.target == target && !e.chain.dead && e.action->getTag() == tag) {
            kill(i);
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
    // The entries with their clocks and lanes.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].chain.dead) continue;
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            clocks_[kept] = clocks_[i];
            lanes_[kept] = lanes_[i];
            marks_[kept] = marks_[i];
        }
        ++kept;
    }
    entries_.resize(kept);
    clocks_.resize(kept);
    lanes_.resize(kept);
    marks_.resize(kept);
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
        const bool finite = e.chain.shape != FlatChain::Shape::Forever;
        stepChain(i, step);
        const Entry& after = entries_[i];
        if (finite && !after.chain.dead && chainDone(clocks_[i].elapsed, after.chain)) kill(i);
        if (!entries_[i].chain.dead) refreshQuick(i);
        return;
    }
    Action* a = e.action.get();
    const bool endless = e.chain.endless;
    a->step(step);
    // The step may have added entries (moving the vector) or stopped this one.
    if (endless) return;
    if (!entries_[i].chain.dead && a->isDone()) kill(i);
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
    clocks_.clear();
    lanes_.clear();
    marks_.clear();
    steps_.clear();
    needsCompact_ = false;
}

size_t ActionManager::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.chain.dead; }));
}

}  // namespace stove
