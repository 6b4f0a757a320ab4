/*
 * Turns progress fractions into changes on a node. ActionInterval::step calls update(t); a
 * composite converts t to its child's own 0..1 and passes it down, while the plain actions compute
 * a value from what they captured at the start and set it on target_. startWithTarget has to come
 * before update, because it sets target_, captures start values and rewinds a composite's
 * counters. A child's update can lead to its own composite being stopped, so composites test
 * stopped_ before they go on. Cloning rebuilds an action from its settings and leaves playback
 * state behind.
 */
#include "action/actions.h"

#include "action/flat_chain.h"

#include <algorithm>
#include <cmath>

#include "scene/node.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"

namespace stove {

namespace {
// The entries are used unchecked; Spawn's list has been through dropEmpty, so it holds no nulls.
std::vector<FiniteActionPtr> cloneAll(const std::vector<FiniteActionPtr>& list) {
    std::vector<FiniteActionPtr> out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(a->cloneFinite());
    return out;
}

// Null entries are legal in the create lists and simply vanish, so a caller can pass nullptr for
// an optional step. The constructors dereference the entries without checking, the duration
// helpers first.
std::vector<FiniteActionPtr> dropEmpty(std::vector<FiniteActionPtr> list) {
    std::erase_if(list, [](const FiniteActionPtr& a) { return !a; });
    return list;
}

// Adds in double so a long list does not pile up float rounding. The final cast can still land
// slightly off the last step's end, which Sequence keeps in double; its t >= 1 test covers that
// gap.
float sumDurations(const std::vector<FiniteActionPtr>& list) {
    double d = 0.0;
    for (const auto& a : list) d += a->getDuration();
    return static_cast<float>(d);
}

// An empty list gives 0, so an empty spawn counts as done as soon as it starts.
float maxDuration(const std::vector<FiniteActionPtr>& list) {
    float d = 0.0f;
    for (const auto& a : list) d = std::max(d, a->getDuration());
    return d;
}
}  // namespace

// ---- Sequence --------------------------------------------------------------------------------

std::unique_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
    return std::unique_ptr<Sequence>(new Sequence(dropEmpty(std::move(actions))));
}

// The base reads the durations while the pointers are still in the list; the loop then moves them
// out. Places are running sums: lengths 0.5, 0.1 and 0 give 0..0.5, 0.5..0.6 and 0.6..0.6.
Sequence::Sequence(std::vector<FiniteActionPtr> actions) : ActionInterval(sumDurations(actions)) {
    steps_.reserve(actions.size());
    double end = 0.0;
    for (auto& a : actions) {
        // Read before the next line moves the pointer away and leaves a null.
        double length = a->getDuration();
        steps_.push_back({std::move(a), end, end + length, length > 0.0 ? 1.0 / length : 0.0});
        end += length;
    }
}

// No child is started here. Each starts when its turn comes, so it captures the state its
// predecessors left, such as a jump that begins where the last one landed.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    stopped_ = false;
}

// Plays forward from current_ to the moment t stands for, finishing the steps that end by then in
// the same call. With steps of 0.5 and 0.1 seconds and now at 0.55, the first gets 1 and is
// stopped, then the second starts and gets (0.55 - 0.5) / 0.1 = 0.5. current_ does not move back
// here, so a smaller t than last time does not reopen a finished step.
void Sequence::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    const size_t count = steps_.size();
    while (current_ < count && !stopped_) {
        const Step& step = steps_[current_];
        FiniteTimeAction* a = step.action.get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // At t >= 1 the remaining steps finish whatever now says, because duration_ is a rounded
        // float and may fall short of the last end. A zero-length step ends where the step before
        // it ended, so it passes this test in the same call.
        if (t >= 1.0f || now + kStepEndSlack >= step.end) {
            a->update(1.0f);
            // The step may have removed the node (and so stopped this sequence).
            if (stopped_) return;
            // After this stop, current_ and currentStarted_ change together: stop() reads the pair
            // to tell which child is running, if any.
            a->stop();
            ++current_;
            currentStarted_ = false;
        } else {
            a->update(static_cast<float>((now - step.begin) * step.inverseLength));
            break;
        }
    }
}

// Reaches the running child only: finished steps were stopped in update, and later ones were never
// started. Setting stopped_ first makes a nested call return at once and tells an update further
// up the stack to leave.
void Sequence::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (currentStarted_ && current_ < steps_.size()) steps_[current_].action->stop();
    currentStarted_ = false;
}

// The constructor works out the places afresh, and the copy must be started on its own. The tag is
// not carried over.
std::unique_ptr<FiniteTimeAction> Sequence::cloneFinite() const {
    std::vector<FiniteActionPtr> copies;
    copies.reserve(steps_.size());
    for (const Step& step : steps_) copies.push_back(step.action->cloneFinite());
    return std::unique_ptr<Sequence>(new Sequence(std::move(copies)));
}

// ---- Spawn -----------------------------------------------------------------------------------

std::unique_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
    return std::unique_ptr<Spawn>(new Spawn(dropEmpty(std::move(actions))));
}

// maxDuration has to read the list before it is moved into actions_; this holds because a base
// class is initialised before the members.
Spawn::Spawn(std::vector<FiniteActionPtr> actions)
    : ActionInterval(maxDuration(actions)), actions_(std::move(actions)) {}

// Unlike a sequence, the children all start together, before any of them is updated, so they
// capture the same starting state.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    stopped_ = false;
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

// Divides the shared time by each child's own duration. With children of 1 and 2 seconds and t =
// 0.5, now is 1: the first gets 1 and is stopped, the second gets 0.5. Children run in list order,
// so if two set the same property, the later one wins the frame.
void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && !stopped_; ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->getDuration();
        // Testing d <= 0 first keeps the division away from zero and gives a zero-length child its
        // full update on the first call. The end value is exactly 1, which the test below uses to
        // mark the child finished.
        float local = (t >= 1.0f || d <= 0.0 || now + kStepEndSlack >= d)
                          ? 1.0f
                          : static_cast<float>(now / d);
        actions_[i]->update(local);
        if (stopped_) return;
        if (local >= 1.0f) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

// Before the first start finished_ is empty, so the size test skips every child and none is
// stopped without having been started.
void Spawn::stop() {
    if (stopped_) return;
    stopped_ = true;
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
}

std::unique_ptr<FiniteTimeAction> Spawn::cloneFinite() const {
    return std::unique_ptr<Spawn>(new Spawn(cloneAll(actions_)));
}

// ---- Repeat ----------------------------------------------------------------------------------

std::unique_ptr<Repeat> Repeat::create(FiniteActionPtr action, unsigned times) {
    // A null action gives a null result, which Sequence::create and Spawn::create drop from their
    // lists.
    if (!action) return nullptr;
    return std::unique_ptr<Repeat>(new Repeat(std::move(action), times));
}

// The duration is read before the pointer moves into action_. With times 0 the duration is 0 and
// the action is never started.
Repeat::Repeat(FiniteActionPtr action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      action_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
    stopped_ = false;
}

// Counts in rounds instead of seconds: with times 3 and t = 0.5, rounds is 1.5, so round one
// finishes and round two gets 0.5. The action starts anew each round, so relative ones add up: a
// JumpBy of (10, 0) repeated three times ends 30 to the right.
void Repeat::update(float t) {
    const double rounds = static_cast<double>(t) * times_;
    while (completed_ < times_ && !stopped_) {
        if (!innerStarted_) {
            action_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // An action without duration makes the whole repeat take 0 seconds; its first step sends t
        // = 1 and all rounds run in that frame.
        if (t >= 1.0f || rounds + kStepEndSlack >= completed_ + 1.0) {
            action_->update(1.0f);
            // The nested stop() has already stopped the action, so leaving here keeps it from
            // being stopped twice.
            if (stopped_) return;
            action_->stop();
            ++completed_;
            innerStarted_ = false;
        } else {
            action_->update(static_cast<float>(rounds - completed_));
            break;
        }
    }
}

void Repeat::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (innerStarted_) action_->stop();
}

std::unique_ptr<FiniteTimeAction> Repeat::cloneFinite() const {
    return std::unique_ptr<Repeat>(new Repeat(action_->cloneFinite(), times_));
}

// ---- RepeatForever ---------------------------------------------------------------------------

std::unique_ptr<RepeatForever> RepeatForever::create(FiniteActionPtr action) {
    if (!action) return nullptr;
    return std::unique_ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

RepeatForever::RepeatForever(FiniteActionPtr action) : action_(std::move(action)) {}

// Opens the first round at once, so step finds the action already started.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    stopped_ = false;
    const double d = action_->getDuration();
    inverseDuration_ = d > 0.0 ? 1.0 / d : 0.0;
    action_->startWithTarget(target);
}

// Works in seconds, as there is no total duration to measure progress against. With d = 0.5,
// elapsed_ at 0.4 and dt = 0.2, the sum is 0.6: the round gets 1 and is stopped, 0.1 is left over,
// and the restarted action gets 0.1 / 0.5 = 0.2.
void RepeatForever::step(float dt) {
    const double d = action_->getDuration();
    if (d <= 0.0) {
        // A round that takes no time runs once a frame.
        action_->update(1.0f);
        // Without this return, the restart below would set the action running again after it was
        // stopped.
        if (stopped_) return;
        action_->stop();
        action_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    // Rounds end exactly every d seconds; the time past the end carries into the next round.
    while (elapsed_ + kIntervalEndSlack >= d) {
        action_->update(1.0f);
        if (stopped_) return;
        action_->stop();
        elapsed_ -= d;
        // The slack can end a round up to 1e-6 early, which leaves a tiny negative rest; the next
        // round must not begin at a progress below 0.
        if (elapsed_ < 0.0) elapsed_ = 0.0;
        action_->startWithTarget(target_);
    }
    action_->update(static_cast<float>(elapsed_ * inverseDuration_));
}

void RepeatForever::stop() {
    if (stopped_) return;
    stopped_ = true;
    action_->stop();
}

std::unique_ptr<Action> RepeatForever::clone() const {
    return std::unique_ptr<RepeatForever>(new RepeatForever(action_->cloneFinite()));
}

// ---- Instants --------------------------------------------------------------------------------

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::unique_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
// Copies the function object: values it captured are duplicated, while captured pointers and
// references still lead to the same objects.
std::unique_ptr<FiniteTimeAction> CallFunc::cloneFinite() const {
    return create(fn_);
}
// An empty function is allowed and makes this a step without effect.
void CallFunc::execute() {
    if (fn_) fn_();
}

std::unique_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::unique_ptr<CallFuncN>(new CallFuncN(std::move(fn)));
}
std::unique_ptr<FiniteTimeAction> CallFuncN::cloneFinite() const {
    return create(fn_);
}
// The node is passed at call time, so one function can serve copies of the action on several
// nodes.
void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

std::unique_ptr<Place> Place::create(Vec2 p) {
    return std::unique_ptr<Place>(new Place(p));
}
std::unique_ptr<FiniteTimeAction> Place::cloneFinite() const {
    return create(position_);
}
void Place::execute() {
    target_->setPosition(position_);
}

std::unique_ptr<Show> Show::create() {
    // make_unique works because Show has an implicit public constructor; classes with a hidden one
    // call new inside their own create.
    return std::make_unique<Show>();
}
std::unique_ptr<FiniteTimeAction> Show::cloneFinite() const {
    return create();
}
void Show::execute() {
    target_->setVisible(true);
}

std::unique_ptr<Hide> Hide::create() {
    return std::make_unique<Hide>();
}
std::unique_ptr<FiniteTimeAction> Hide::cloneFinite() const {
    return create();
}
void Hide::execute() {
    target_->setVisible(false);
}

std::unique_ptr<ToggleVisibility> ToggleVisibility::create() {
    return std::make_unique<ToggleVisibility>();
}
std::unique_ptr<FiniteTimeAction> ToggleVisibility::cloneFinite() const {
    return create();
}
// Reads the state at the moment it runs, so two in a row cancel out.
void ToggleVisibility::execute() {
    target_->setVisible(!target_->isVisible());
}

std::unique_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::unique_ptr<RemoveSelf>(new RemoveSelf(cleanup));
}
std::unique_ptr<FiniteTimeAction> RemoveSelf::cloneFinite() const {
    return create(cleanup_);
}
// If the removal stops the sequence this belongs to, the steps after it do not run.
void RemoveSelf::execute() {
    target_->removeFromParent(cleanup_);
}

std::unique_ptr<SetTexture> SetTexture::create(const std::string& f) {
    return std::unique_ptr<SetTexture>(new SetTexture(f));
}
std::unique_ptr<FiniteTimeAction> SetTexture::cloneFinite() const {
    return create(file_);
}
void SetTexture::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setTexture(file_);
}

// ---- Intervals -------------------------------------------------------------------------------

std::unique_ptr<DelayTime> DelayTime::create(float d) {
    return std::unique_ptr<DelayTime>(new DelayTime(d));
}
std::unique_ptr<FiniteTimeAction> DelayTime::cloneFinite() const {
    return create(duration_);
}

std::unique_ptr<MoveTo> MoveTo::create(float d, Vec2 p) {
    return std::unique_ptr<MoveTo>(new MoveTo(d, p, false));
}
// Passes relative_ on so the copy reads end_ the same way. start_ and delta_ stay behind, as the
// copy captures its own.
std::unique_ptr<FiniteTimeAction> MoveTo::cloneFinite() const {
    return std::unique_ptr<MoveTo>(new MoveTo(duration_, end_, relative_));
}
// The flag goes into moveDelta, so MoveBy shares this code and update.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = moveDelta(start_, end_, relative_);
}
void MoveTo::update(float t) {
    target_->setPosition(moveAt(start_, delta_, t));
}

std::unique_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    return std::unique_ptr<MoveBy>(new MoveBy(d, delta, true));
}
std::unique_ptr<FiniteTimeAction> MoveBy::cloneFinite() const {
    return create(duration_, end_);
}

std::unique_ptr<JumpTo> JumpTo::create(float d, Vec2 p, float h, int jumps) {
    return std::unique_ptr<JumpTo>(new JumpTo(d, p, h, jumps, false));
}
std::unique_ptr<FiniteTimeAction> JumpTo::cloneFinite() const {
    return std::unique_ptr<JumpTo>(new JumpTo(duration_, end_, height_, jumps_, relative_));
}
// From (10, 0) to (40, 0), JumpTo stores a delta_ of (30, 0); JumpBy takes end_ as the delta
// directly.
void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = relative_ ? end_ : end_ - start_;
}
// Adds a parabola per hop to a straight line. frac is the place within the current hop, and 4 *
// frac * (1 - frac) peaks at 1 in its middle: with two jumps, t = 0.25 gives frac 0.5 and the full
// height_. A negative jump count is taken as 0, which leaves the straight line.
void JumpTo::update(float t) {
    float frac = std::fmod(t * static_cast<float>(std::max(0, jumps_)), 1.0f);
    // Keeps the node on the line at and past the end. With two jumps, t = 1.05 would otherwise
    // give frac 0.1 and lift it by 0.36 of height_.
    if (t >= 1.0f) frac = 0.0f;
    float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

std::unique_ptr<JumpBy> JumpBy::create(float d, Vec2 delta, float h, int jumps) {
    return std::unique_ptr<JumpBy>(new JumpBy(d, delta, h, jumps, true));
}
std::unique_ptr<FiniteTimeAction> JumpBy::cloneFinite() const {
    return create(duration_, end_, height_, jumps_);
}

std::unique_ptr<BezierTo> BezierTo::create(float d, const BezierConfig& c) {
    return std::unique_ptr<BezierTo>(new BezierTo(d, c, false));
}
std::unique_ptr<FiniteTimeAction> BezierTo::cloneFinite() const {
    return std::unique_ptr<BezierTo>(new BezierTo(duration_, config_, relative_));
}
// Shifts an absolute curve so that it begins at the origin, which lets update leave out the start
// point's term.
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    if (relative_) {
        rel_ = config_;
    } else {
        rel_ = {config_.controlPoint1 - start_, config_.controlPoint2 - start_,
                config_.endPosition - start_};
    }
}
// At t = 0.5 the weights are 0.375, 0.375 and 0.125. At t = 1, u is 0 and only endPosition counts,
// so the node lands on the end.
void BezierTo::update(float t) {
    float u = 1.0f - t;
    // Cubic Bezier from (0, 0) through the control points to the end, relative to the start.
    Vec2 p = rel_.controlPoint1 * (3.0f * u * u * t) + rel_.controlPoint2 * (3.0f * u * t * t) +
             rel_.endPosition * (t * t * t);
    target_->setPosition(start_ + p);
}

std::unique_ptr<BezierBy> BezierBy::create(float d, const BezierConfig& c) {
    return std::unique_ptr<BezierBy>(new BezierBy(d, c, true));
}
std::unique_ptr<FiniteTimeAction> BezierBy::cloneFinite() const {
    return create(duration_, config_);
}

std::unique_ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return create(d, s, s);
}
std::unique_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleTo>(new ScaleTo(d, sx, sy, false));
}
std::unique_ptr<FiniteTimeAction> ScaleTo::cloneFinite() const {
    return std::unique_ptr<ScaleTo>(new ScaleTo(duration_, endX_, endY_, relative_));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = scaleDelta(startX_, endX_, relative_);
    deltaY_ = scaleDelta(startY_, endY_, relative_);
}
void ScaleTo::update(float t) {
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

std::unique_ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return create(d, s, s);
}
std::unique_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleBy>(new ScaleBy(d, sx, sy, true));
}
std::unique_ptr<FiniteTimeAction> ScaleBy::cloneFinite() const {
    return create(duration_, endX_, endY_);
}

std::unique_ptr<RotateTo> RotateTo::create(float d, float deg) {
    return std::unique_ptr<RotateTo>(new RotateTo(d, deg, false));
}
std::unique_ptr<FiniteTimeAction> RotateTo::cloneFinite() const {
    return std::unique_ptr<RotateTo>(new RotateTo(duration_, angle_, relative_));
}
// The turn is fixed once here. update sets start_ plus a share of it, so a rotation set from
// elsewhere meanwhile is overwritten.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    delta_ = turnDelta(start_, angle_, relative_);
}
void RotateTo::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

std::unique_ptr<RotateBy> RotateBy::create(float d, float deg) {
    return std::unique_ptr<RotateBy>(new RotateBy(d, deg, true));
}
std::unique_ptr<FiniteTimeAction> RotateBy::cloneFinite() const {
    return create(duration_, angle_);
}

std::unique_ptr<FadeTo> FadeTo::create(float d, uint8_t o) {
    return std::unique_ptr<FadeTo>(new FadeTo(d, o));
}
std::unique_ptr<FiniteTimeAction> FadeTo::cloneFinite() const {
    return create(duration_, end_);
}
// FadeIn and FadeOut use this too: they begin at the node's current opacity, not at the opposite
// extreme.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    target_->setOpacity(fadeAt(static_cast<float>(start_), static_cast<float>(end_), t));
}

std::unique_ptr<FadeIn> FadeIn::create(float d) {
    return std::unique_ptr<FadeIn>(new FadeIn(d, 255));
}
std::unique_ptr<FiniteTimeAction> FadeIn::cloneFinite() const {
    return create(duration_);
}
std::unique_ptr<FadeOut> FadeOut::create(float d) {
    return std::unique_ptr<FadeOut>(new FadeOut(d, 0));
}
std::unique_ptr<FiniteTimeAction> FadeOut::cloneFinite() const {
    return create(duration_);
}

std::unique_ptr<TintTo> TintTo::create(float d, Color3B c) {
    return std::unique_ptr<TintTo>(new TintTo(d, c));
}
std::unique_ptr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return create(d, Color3B(r, g, b));
}
std::unique_ptr<FiniteTimeAction> TintTo::cloneFinite() const {
    return create(duration_, end_);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
// Mixes in float so fractions survive until opacityByte makes the byte. Red going from 200 to 100
// at t = 0.5 gives 200 + (100 - 200) * 0.5 = 150.
void TintTo::update(float t) {
    auto lerp = [t](uint8_t a, uint8_t b) {
        return opacityByte(static_cast<float>(a) +
                           (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    target_->setColor(
        Color3B(lerp(start_.r, end_.r), lerp(start_.g, end_.g), lerp(start_.b, end_.b)));
}

std::unique_ptr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to) {
    return std::unique_ptr<ProgressFromTo>(new ProgressFromTo(d, from, to, false));
}
std::unique_ptr<FiniteTimeAction> ProgressFromTo::cloneFinite() const {
    return std::unique_ptr<ProgressFromTo>(new ProgressFromTo(duration_, from_, to_, fromCurrent_));
}
// On a node that is no ProgressTimer the start value goes unused, as the cast in update fails as
// well.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* p = dynamic_cast<ProgressTimer*>(target);
    start_ = fromCurrent_ ? (p ? p->getPercentage() : 0.0f) : from_;
}
void ProgressFromTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_))
        p->setPercentage(start_ + (to_ - start_) * t);
}

std::unique_ptr<ProgressTo> ProgressTo::create(float d, float to) {
    // The 0 only fills the from parameter; with the flag true, the start comes from the timer.
    return std::unique_ptr<ProgressTo>(new ProgressTo(d, 0.0f, to, true));
}
std::unique_ptr<FiniteTimeAction> ProgressTo::cloneFinite() const {
    return create(duration_, to_);
}

}  // namespace stove
