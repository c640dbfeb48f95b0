/*
 * Maps linear progress to eased progress with one closed formula per curve, and keeps no state
 * between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace fog {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

}  // namespace

float Evaluate(Ease ease, float t) {
    // These guards make both ends exact: ValueCore compares the result with 0.0f and 1.0f, and the
    // sine curves could miss them by rounding.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        // Dips below zero before rising: t = 0.5 gives 0.3377 - 0.4254 = -0.0877. OutBack mirrors
        // this and reaches 1.0877 there.
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            if (t < 0.5f)
                return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
            // Both halves meet at t = 0.5: u is -1 there, so this one gives (-1 + 2) / 2 = 0.5.
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
    }
    return t;
}

}  // namespace fog
