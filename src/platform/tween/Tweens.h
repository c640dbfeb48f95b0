#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/Timers.h"
#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace fog {

// The tween engine. Tick() runs once per frame on the main thread after FrameTime::Advance and
// advances every tween by its clock's frame time (scaled or unscaled), in the order the tweens
// were created, so completions within one frame come in creation order. A tween created during
// Tick starts on the next Tick. A tween reads its start value through its getter when it starts
// (after its delay) and sets exactly the end value when it completes. Default easing: OutQuad.
class Tweens {
public:
    template <typename T>
    using Getter = std::function<T()>;
    template <typename T>
    using Setter = std::function<void(T)>;

    static Tween To(Getter<float> getter, Setter<float> setter, float endValue, float duration);
    static Tween To(Getter<Vector2> getter, Setter<Vector2> setter, Vector2 endValue,
                    float duration);
    static Tween To(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 endValue,
                    float duration);
    static Tween To(Getter<Color> getter, Setter<Color> setter, Color endValue, float duration);

    // Shakes a value around the value it had when the shake started, and returns to it.
    // `vibrato` is shakes per second, `randomness` (0..180 degrees) how far each shake's
    // direction may stray from the opposite of the last, `fadeOut` lets the strength die down.
    static Tween Shake(Getter<float> getter, Setter<float> setter, float duration, float strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween Shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);

    // Runs `callback` after `delay` seconds of the chosen clock.
    static Tween DelayedCall(float delay, std::function<void()> callback,
                             TimeKind kind = TimeKind::Scaled);

    static Sequence NewSequence();

    // Every tween tagged with `target`, also inside sequences (the sequence plays on without
    // it); returns how many were killed / completed.
    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static bool IsTweening(const void* target);

    static void Tick();

    // Running tweens (not counting those inside sequences).
    static std::size_t ActiveCount();
    // The seed of the shakes' random directions (tests).
    static void SeedRandom(std::uint64_t seed);
    // Drops every tween without running callbacks (tests, a fresh game in a tool).
    static void Clear();
};

}  // namespace fog
