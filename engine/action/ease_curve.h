// The easing curves' maths, shared by the ease action, easeValue and the actions the manager
// holds by value, so all three give the same value to the bit.
#pragma once

#include <cmath>

#include "action/ease.h"
#include "core/math.h"

namespace stove {

namespace ease_detail {
inline constexpr float kBackOvershoot = 1.70158f;

inline float bounceOut(float t) {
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
}  // namespace ease_detail

// The curve at t, inlined where actions are stepped; easeValue is the same curve for everyone
// else.
[[gnu::always_inline]] inline float curveAt(EaseCurve curve, float t, float rate) {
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
            return t * t * ((ease_detail::kBackOvershoot + 1.0f) * t - ease_detail::kBackOvershoot);
        case EaseCurve::BackOut: {
            float u = t - 1.0f;
            return u * u *
                       ((ease_detail::kBackOvershoot + 1.0f) * u + ease_detail::kBackOvershoot) +
                   1.0f;
        }
        case EaseCurve::BackInOut: {
            const float s = ease_detail::kBackOvershoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case EaseCurve::BounceIn:
            return 1.0f - ease_detail::bounceOut(1.0f - t);
        case EaseCurve::BounceOut:
            return ease_detail::bounceOut(t);
        case EaseCurve::BounceInOut:
            if (t < 0.5f) return 0.5f * (1.0f - ease_detail::bounceOut(1.0f - t * 2.0f));
            return 0.5f * ease_detail::bounceOut(t * 2.0f - 1.0f) + 0.5f;
        case EaseCurve::ElasticOut: {
            if (t <= 0.0f || t >= 1.0f) return t;
            float period = rate > 0.0f && rate < 1.0f ? rate : 0.3f;
            float s = period / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
        }
    }
    return t;
}

// What an ease hands its inner action: the ends are exact whatever the curve, so the eased action
// lands where it should.
[[gnu::always_inline]] inline float easedProgress(EaseCurve curve, float t, float rate) {
    return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : curveAt(curve, t, rate);
}

}  // namespace stove
