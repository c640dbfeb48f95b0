/*
 * Provides the concrete kinds of tween and the calls that create, find and end them. A factory
 * only stores the getter, setter and settings in a core and hands it to the engine; the getter
 * runs in Capture, once the delay has passed, and the setter in Apply with the eased progress.
 * Calls that act on a target first collect ids and then go through handles, so a callback may end
 * other tweens meanwhile.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/tween/TweenEngine.h"

namespace fog {
namespace {

// Not clamped, so an eased value above 1 overshoots: from 0 to 10, 1.0877 gives 10.877.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Without a getter the tween starts from T{}; without a setter it only keeps time.
template <typename T>
class ValueCore final : public TweenCore {
public:
    ValueCore(Tweens::Getter<T> getter, Tweens::Setter<T> setter, T end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}
    void Capture() override {
        if (m_getter)
            m_start = m_getter();
    }
    void Apply(float eased) override {
        if (!m_setter)
            return;
        // Exact ends bypass Lerp, whose rounding can miss them: in float, going from 1e8 to 1
        // would give 0 at t = 1.
        if (eased == 0.0f) {
            m_setter(m_start);
        } else if (eased == 1.0f) {
            m_setter(m_end);
        } else {
            m_setter(Lerp(m_start, m_end, eased));
        }
    }

private:
    Tweens::Getter<T> m_getter;
    Tweens::Setter<T> m_setter;
    T m_start{};
    T m_end;
};

// Waypoints of a shake, as offsets from the start value with their share of the duration.
struct ShakePath {
    std::vector<Vector3> offsets;  // the last is zero: the shake ends where it began
    std::vector<float> ends;       // end time of each segment, as a fraction of the duration

    void Build(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
        auto& rng = TweenEngine::Instance().Rng();
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Vibrato 10 over 0.5 seconds gives 5 segments. At least two are needed: one swing and the
        // return to zero.
        int iterations = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        randomness = std::clamp(randomness, 0.0f, 180.0f);
        // Later shakes last longer, as a struck thing slows down.
        std::vector<float> lengths(iterations);
        float sum = 0.0f;
        for (int i = 0; i < iterations; ++i) {
            // For 4 segments the lengths are 0.25, 0.5, 0.75 and 1 with sum 2.5, so the shares are
            // 0.1, 0.2, 0.3 and 0.4 and the ends 0.1, 0.3, 0.6 and 1.
            lengths[i] = static_cast<float>(i + 1) / static_cast<float>(iterations);
            sum += lengths[i];
        }
        offsets.assign(iterations, Vector3{});
        ends.assign(iterations, 1.0f);
        float acc = 0.0f;
        for (int i = 0; i < iterations; ++i) {
            acc += lengths[i] / sum;
            // The last end is set outright, as the summed shares may round to just under 1 and
            // leave At without a segment for late progress.
            ends[i] = i == iterations - 1 ? 1.0f : acc;
        }
        float magnitude = 1.0f;
        // With 4 segments and fadeOut, the swings scale by 1, 0.75 and 0.5 before the final zero.
        const float decay = 1.0f / static_cast<float>(iterations);
        constexpr float kDegrees = 3.14159265358979f / 180.0f;
        float angle = unit(rng) * 360.0f;
        for (int i = 0; i < iterations - 1; ++i) {
            // Each swing turns half a circle, give or take `randomness` degrees: at 0 the swings
            // alternate along one line, at 90 the turn is between 90 and 270.
            if (i > 0)
                angle = angle - 180.0f + (unit(rng) * 2.0f - 1.0f) * randomness;
            float c = std::cos(angle * kDegrees), s = std::sin(angle * kDegrees);
            offsets[i] = {strength.x * c * magnitude, strength.y * s * magnitude,
                          strength.z * c * magnitude};
            if (fadeOut)
                magnitude -= decay;
        }
        offsets[iterations - 1] = Vector3{};
    }

    Vector3 At(float progress) const {
        Vector3 from{};
        float fromT = 0.0f;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            // With ends 0.1, 0.3, 0.6 and 1, progress 0.2 lies in the second segment at k = 0.5,
            // halfway between the first two offsets.
            if (progress <= ends[i]) {
                float span = ends[i] - fromT;
                float k = span > 0.0f ? (progress - fromT) / span : 1.0f;
                return Lerp(from, offsets[i], k);
            }
            from = offsets[i];
            fromT = ends[i];
        }
        return Vector3{};
    }
};

template <typename T>
class ShakeCore final : public TweenCore {
public:
    ShakeCore(Tweens::Getter<T> getter, Tweens::Setter<T> setter, Vector3 strength, int vibrato,
              float randomness, bool fadeOut)
        : m_getter(std::move(getter)),
          m_setter(std::move(setter)),
          m_strength(strength),
          m_vibrato(vibrato),
          m_randomness(randomness),
          m_fadeOut(fadeOut) {
        ease = Ease::Linear;
    }
    void Capture() override {
        if (m_getter)
            m_start = m_getter();
        // Built here and not in the constructor, because AddCore sets the duration after
        // construction. Loops replay the same path.
        m_path.Build(duration, m_strength, m_vibrato, m_randomness, m_fadeOut);
    }
    void Apply(float eased) override {
        if (!m_setter)
            return;
        // Both ends give the start value itself, so a finished shake leaves no offset.
        if (eased >= 1.0f || eased <= 0.0f) {
            m_setter(m_start);
            return;
        }
        Vector3 o = m_path.At(eased);
        if constexpr (std::is_same_v<T, float>) {
            m_setter(m_start + o.x);
        } else {
            m_setter(Vector3{m_start.x + o.x, m_start.y + o.y, m_start.z + o.z});
        }
    }

private:
    Tweens::Getter<T> m_getter;
    Tweens::Setter<T> m_setter;
    Vector3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    T m_start{};
    ShakePath m_path;
};

// Has no value to apply, so only ApplyEnd matters: the callback runs when the time is up or the
// tween is completed early, and not on a plain Kill.
class DelayCore final : public TweenCore {
public:
    explicit DelayCore(std::function<void()> callback) : m_callback(std::move(callback)) {
        ease = Ease::Linear;
    }
    void ApplyEnd() override {
        if (m_callback)
            m_callback();
    }

private:
    std::function<void()> m_callback;
};

// Every live tween tagged with `target`, those inside sequences too (a sequence must not move
// a node that has gone), in creation order.
void Collect(TweenCore& core, const void* target, std::vector<Tween::Id>& ids) {
    if (core.dead)
        return;
    // A null target matches tweens that were never tagged. Finished children are left out, but the
    // walk still goes on below them.
    if (core.target == target && !core.completed)
        ids.push_back(core.id);
    core.ForEachChild([&](TweenCore& child) { Collect(child, target, ids); });
}

std::vector<Tween::Id> TweensOf(const void* target) {
    std::vector<Tween::Id> ids;
    TweenEngine::Instance().ForEachTopLevel([&](TweenCore& c) { Collect(c, target, ids); });
    return ids;
}

template <typename Core>
Tween AddCore(std::unique_ptr<Core> core, float duration) {
    // A negative duration becomes 0, and such a tween finishes as soon as its delay has passed.
    core->duration = std::max(0.0f, duration);
    return TweenEngine::Instance().Add(std::move(core));
}

}  // namespace

Tween Tweens::To(Getter<float> getter, Setter<float> setter, float endValue, float duration) {
    return AddCore(
        std::make_unique<ValueCore<float>>(std::move(getter), std::move(setter), endValue),
        duration);
}

Tween Tweens::To(Getter<Vector2> getter, Setter<Vector2> setter, Vector2 endValue, float duration) {
    return AddCore(
        std::make_unique<ValueCore<Vector2>>(std::move(getter), std::move(setter), endValue),
        duration);
}

Tween Tweens::To(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 endValue, float duration) {
    return AddCore(
        std::make_unique<ValueCore<Vector3>>(std::move(getter), std::move(setter), endValue),
        duration);
}

Tween Tweens::To(Getter<Color> getter, Setter<Color> setter, Color endValue, float duration) {
    return AddCore(
        std::make_unique<ValueCore<Color>>(std::move(getter), std::move(setter), endValue),
        duration);
}

Tween Tweens::Shake(Getter<float> getter, Setter<float> setter, float duration, float strength,
                    int vibrato, float randomness, bool fadeOut) {
    // ShakeCore<float> reads only the x offset, so the strength goes there.
    return AddCore(
        std::make_unique<ShakeCore<float>>(std::move(getter), std::move(setter),
                                           Vector3{strength, 0, 0}, vibrato, randomness, fadeOut),
        duration);
}

Tween Tweens::Shake(Getter<Vector3> getter, Setter<Vector3> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return AddCore(std::make_unique<ShakeCore<Vector3>>(std::move(getter), std::move(setter),
                                                        strength, vibrato, randomness, fadeOut),
                   duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, TimeKind kind) {
    auto core = std::make_unique<DelayCore>(std::move(callback));
    core->timeKind = kind;
    // The wait is the tween's duration, not its delay, so OnStart comes before the wait and
    // Elapsed counts it.
    return AddCore(std::move(core), delay);
}

Sequence Tweens::NewSequence() {
    // The length comes from the items, so no duration is set. An empty sequence has length 0 and
    // ends on its first tick.
    return Sequence(TweenEngine::Instance().Add(std::make_unique<SequenceCore>()).GetId());
}

int Tweens::Kill(const void* target, bool complete) {
    std::vector<Tween::Id> ids = TweensOf(target);
    // Killing a sequence also kills its children; ids of theirs later in this list then do
    // nothing, yet stay in the returned count.
    for (Tween::Id id : ids)
        Tween(id).Kill(complete);
    return static_cast<int>(ids.size());
}

int Tweens::Complete(const void* target) {
    std::vector<Tween::Id> ids = TweensOf(target);
    for (Tween::Id id : ids)
        Tween(id).Complete();
    return static_cast<int>(ids.size());
}

bool Tweens::IsTweening(const void* target) {
    return !TweensOf(target).empty();
}

void Tweens::Tick() {
    TweenEngine::Instance().Tick();
}

std::size_t Tweens::ActiveCount() {
    return TweenEngine::Instance().ActiveCount();
}

void Tweens::SeedRandom(std::uint64_t seed) {
    // Affects only shakes that start later, since paths are drawn in Capture. The same seed gives
    // the same paths if the same shakes start in the same order.
    TweenEngine::Instance().Rng().seed(seed);
}

void Tweens::Clear() {
    TweenEngine::Instance().Clear();
}

}  // namespace fog
