#include "action/ease.h"

#include <cmath>

#include "core/math.h"

namespace stove {

namespace {
constexpr float kBackOvershoot = 1.70158f;

float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// Inlined into the ease action's step; easeValue is the same curve for everyone else.
[[gnu::always_inline]] static inline float curveAt(EaseCurve curve, float t, float rate) {
    switch (curve) {
        case EaseCurve::Linear:
            return t;
        case EaseCurve::In:
            return std::pow(t, rate);
        case EaseCurve::Out:
            return std::pow(t, 1.0f / rate);
        case EaseCurve::InOut: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(u, rate);
            return 1.0f - 0.5f * std::pow(2.0f - u, rate);
        }
        case EaseCurve::SineIn:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case EaseCurve::SineOut:
            return std::sin(t * kPi * 0.5f);
        case EaseCurve::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EaseCurve::BackIn:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case EaseCurve::BackOut: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case EaseCurve::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case EaseCurve::BounceIn:
            return 1.0f - bounceOut(1.0f - t);
        case EaseCurve::BounceOut:
            return bounceOut(t);
        case EaseCurve::BounceInOut:
            if (t < 0.5f) return 0.5f * (1.0f - bounceOut(1.0f - t * 2.0f));
            return 0.5f * bounceOut(t * 2.0f - 1.0f) + 0.5f;
        case EaseCurve::ElasticOut: {
            if (t <= 0.0f || t >= 1.0f) return t;
            float period = rate > 0.0f && rate < 1.0f ? rate : 0.3f;
            float s = period / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
        }
    }
    return t;
}

float easeValue(EaseCurve curve, float t, float rate) {
    return curveAt(curve, t, rate);
}

std::unique_ptr<Ease> Ease::create(EaseCurve curve, std::unique_ptr<ActionInterval> inner,
                                   float rate) {
    if (!inner) return nullptr;
    return std::unique_ptr<Ease>(new Ease(curve, std::move(inner), rate));
}

Ease::Ease(EaseCurve curve, std::unique_ptr<ActionInterval> inner, float rate)
    : ActionInterval(inner->getDuration()), curve_(curve), inner_(std::move(inner)), rate_(rate) {}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::update(float t) {
    // The ends are exact whatever the curve, so the eased action lands where it should.
    float e = t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : curveAt(curve_, t, rate_);
    inner_->update(e);
}

void Ease::stop() {
    inner_->stop();
}

std::unique_ptr<FiniteTimeAction> Ease::cloneFinite() const {
    auto innerCopy = inner_->cloneFinite();
    std::unique_ptr<ActionInterval> inner(static_cast<ActionInterval*>(innerCopy.release()));
    return std::unique_ptr<Ease>(new Ease(curve_, std::move(inner), rate_));
}

}  // namespace stove
