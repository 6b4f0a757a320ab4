#include "action/flat_chain.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "action/actions.h"
#include "action/ease.h"

namespace stove {

struct FlatChainReader {
    // A built-in interval action by value, when `a` is exactly one of them (a class derived from
    // one may step differently, so it stays an Other step).
    static bool leaf(const FiniteTimeAction& a, FlatStep& s) {
        const std::type_info& type = typeid(a);
        if (type == typeid(DelayTime)) {
            s.kind = FlatStep::Kind::Delay;
        } else if (type == typeid(MoveTo) || type == typeid(MoveBy)) {
            const auto& m = static_cast<const MoveTo&>(a);
            s.kind = FlatStep::Kind::Move;
            s.goal[0] = m.end_.x;
            s.goal[1] = m.end_.y;
            s.relative = m.relative_;
        } else if (type == typeid(ScaleTo) || type == typeid(ScaleBy)) {
            const auto& m = static_cast<const ScaleTo&>(a);
            s.kind = FlatStep::Kind::Scale;
            s.goal[0] = m.endX_;
            s.goal[1] = m.endY_;
            s.relative = m.relative_;
        } else if (type == typeid(RotateTo) || type == typeid(RotateBy)) {
            const auto& m = static_cast<const RotateTo&>(a);
            s.kind = FlatStep::Kind::Turn;
            s.goal[0] = m.angle_;
            s.relative = m.relative_;
        } else if (type == typeid(FadeTo) || type == typeid(FadeIn) || type == typeid(FadeOut)) {
            const auto& m = static_cast<const FadeTo&>(a);
            s.kind = FlatStep::Kind::Fade;
            s.goal[0] = static_cast<float>(m.end_);
        } else {
            return false;
        }
        return true;
    }

    // A leaf or an eased leaf by value; anything else as an Other step.
    static FlatStep step(FiniteTimeAction& a) {
        FlatStep s;
        if (leaf(a, s)) return s;
        if (typeid(a) == typeid(Ease)) {
            auto& e = static_cast<Ease&>(a);
            if (leaf(*e.inner_, s)) {
                s.eased = true;
                s.curve = static_cast<uint8_t>(e.curve_);
                s.rate = e.rate_;
                return s;
            }
        }
        s = FlatStep{};
        s.kind = FlatStep::Kind::Other;
        s.action = &a;
        return s;
    }

    // The chain's body: a sequence (its steps as they are) or one step by value.
    static bool body(FiniteTimeAction& a, FlatChain& chain, std::vector<FlatStep>& steps) {
        chain.first = static_cast<uint32_t>(steps.size());
        chain.duration = a.getDuration();
        chain.inverseDuration = chain.duration > 0.0 ? 1.0 / chain.duration : 0.0;
        if (typeid(a) == typeid(Sequence)) {
            auto& seq = static_cast<Sequence&>(a);
            if (seq.steps_.size() > kMaxFlatSteps) return false;
            chain.sequence = true;
            chain.count = static_cast<uint16_t>(seq.steps_.size());
            for (const Sequence::Step& st : seq.steps_) {
                FlatStep s = step(*st.action);
                s.begin = st.begin;
                s.end = st.end;
                s.inverseLength = st.inverseLength;
                steps.push_back(s);
            }
            return true;
        }
        FlatStep s = step(a);
        // Driven directly, a step must be one held by value.
        if (s.kind == FlatStep::Kind::Other) return false;
        chain.sequence = false;
        chain.count = 1;
        steps.push_back(s);
        return true;
    }

    static bool chain(Action& root, FlatChain& chain, std::vector<FlatStep>& steps) {
        FlatChain c;
        FiniteTimeAction* inner = nullptr;
        if (typeid(root) == typeid(RepeatForever)) {
            c.shape = FlatChain::Shape::Forever;
            inner = static_cast<RepeatForever&>(root).action_.get();
        } else if (typeid(root) == typeid(Repeat)) {
            auto& repeat = static_cast<Repeat&>(root);
            c.shape = FlatChain::Shape::Counted;
            c.rounds = repeat.times_;
            inner = repeat.action_.get();
        } else if (auto* interval = dynamic_cast<ActionInterval*>(&root)) {
            // Stepped as an interval action is; an instant (or any other kind) keeps its own path.
            c.shape = FlatChain::Shape::Once;
            inner = interval;
        }
        if (!inner || !body(*inner, c, steps)) return false;
        if (c.shape == FlatChain::Shape::Forever && c.sequence && c.duration > 0.0)
            for (size_t k = c.first; k < steps.size(); ++k)
                steps[k].plainUntil = plainUntil(c, steps[k]);
        chain = c;
        return true;
    }

    // Below which round time a frame of a repeat-forever of a sequence surely stays inside the
    // step (the manager's exact tests: the round time plus its slack short of the round, the
    // progress t = float(time / duration) short of 1, and t * duration plus the step's slack
    // short of the step's end). Those tests round t to a float (a relative error of 6e-8) and
    // work in doubles; the bound keeps a millionth of the magnitudes in hand, far more than those
    // errors, so a time below it passes all three. A time at or above it takes the full step.
    static double plainUntil(const FlatChain& c, const FlatStep& s) {
        const double edge = std::min(c.duration - kIntervalEndSlack, s.end - kStepEndSlack);
        return edge - 1e-6 * (c.duration + std::abs(s.end) + kIntervalEndSlack);
    }
};

bool flattenChain(Action& root, FlatChain& chain, std::vector<FlatStep>& steps) {
    return FlatChainReader::chain(root, chain, steps);
}

}  // namespace stove
