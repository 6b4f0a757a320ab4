// Easing curves and the ease action that bends another interval action's progress by one.
//     EaseBackOut::create(ScaleTo::create(0.1f, 1.0f))
#pragma once

#include <memory>

#include "action/action.h"

namespace stove {

enum class EaseCurve {
    Linear,
    In,     // t^rate
    Out,    // t^(1/rate)
    InOut,  // t^rate accelerating, then decelerating
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticOut,
};

// The curve's value at t in 0..1 (rate only matters for In, Out, InOut and ElasticOut's period).
float easeValue(EaseCurve curve, float t, float rate = 2.0f);

class Ease : public ActionInterval {
public:
    friend struct FlatChainReader;
    static std::unique_ptr<Ease> create(EaseCurve curve, std::unique_ptr<ActionInterval> inner,
                                        float rate = 2.0f);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<FiniteTimeAction> cloneFinite() const override;
    EaseCurve getCurve() const { return curve_; }

private:
    Ease(EaseCurve curve, std::unique_ptr<ActionInterval> inner, float rate);
    EaseCurve curve_;
    std::unique_ptr<ActionInterval> inner_;
    float rate_;
};

// Named shorthands: EaseBackOut::create(action) == Ease::create(EaseCurve::BackOut, action).
template <EaseCurve C>
struct NamedEase {
    static std::unique_ptr<Ease> create(std::unique_ptr<ActionInterval> inner) {
        return Ease::create(C, std::move(inner));
    }
};
template <EaseCurve C>
struct RatedEase {
    static std::unique_ptr<Ease> create(std::unique_ptr<ActionInterval> inner, float rate) {
        return Ease::create(C, std::move(inner), rate);
    }
};

using EaseIn = RatedEase<EaseCurve::In>;
using EaseOut = RatedEase<EaseCurve::Out>;
using EaseInOut = RatedEase<EaseCurve::InOut>;
using EaseSineIn = NamedEase<EaseCurve::SineIn>;
using EaseSineOut = NamedEase<EaseCurve::SineOut>;
using EaseSineInOut = NamedEase<EaseCurve::SineInOut>;
using EaseBackIn = NamedEase<EaseCurve::BackIn>;
using EaseBackOut = NamedEase<EaseCurve::BackOut>;
using EaseBackInOut = NamedEase<EaseCurve::BackInOut>;
using EaseBounceIn = NamedEase<EaseCurve::BounceIn>;
using EaseBounceOut = NamedEase<EaseCurve::BounceOut>;
using EaseBounceInOut = NamedEase<EaseCurve::BounceInOut>;
using EaseElasticOut = NamedEase<EaseCurve::ElasticOut>;

}  // namespace stove
