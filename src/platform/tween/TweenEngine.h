#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/base/Timers.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace fog {

// One tween's state; the kinds of tween override how a moment of their timeline is applied.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Seconds of one loop.
    virtual float LoopDuration() const { return duration; }
    // Reads the start value (when the delay has passed).
    virtual void Capture() {}
    // Applies the moment `loopTime` of loop `loopIndex`.
    virtual void ApplyAt(float loopTime, int loopIndex);
    // Applies the eased progress (0 start value, 1 exactly the end value).
    virtual void Apply(float eased) {}
    // Applies the final state.
    virtual void ApplyEnd();
    virtual void OnLoopRestart() {}
    // Children (sequences): killed and forgotten with their parent.
    virtual void ForEachChild(const std::function<void(TweenCore&)>& fn) {}

    // Moves to `position` seconds since creation (delay included).
    void SetPosition(double position);
    void CompleteNow();
    void KillNow();
    bool Alive() const { return !dead; }
    float TotalLength() const;  // delay + every loop (finite loops; endless counts once)

    Tween::Id id = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    TimeKind timeKind = TimeKind::Scaled;
    const void* target = nullptr;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    double position = 0.0;
    int currentLoop = 0;
    bool started = false;
    bool completed = false;
    bool dead = false;
    bool inSequence = false;

private:
    void Finish();
};

// The engine's lists: top-level tweens in creation order, those created while ticking, and
// every live tween (children of sequences too) by id.
class TweenEngine {
public:
    static TweenEngine& Instance();

    Tween Add(std::unique_ptr<TweenCore> core);
    TweenCore* Find(Tween::Id id);
    // Takes a top-level tween out of the lists, for a sequence to own.
    std::unique_ptr<TweenCore> Extract(Tween::Id id);
    void Forget(TweenCore& core);

    void Tick();
    void Clear();
    std::size_t ActiveCount() const;
    template <typename Fn>
    void ForEachTopLevel(Fn fn) {
        for (auto& c : m_active) {
            if (c && !c->dead)
                fn(*c);
        }
        for (auto& c : m_pending) {
            if (c && !c->dead)
                fn(*c);
        }
    }

    std::mt19937_64& Rng() { return m_rng; }

private:
    void Compact();

    std::vector<std::unique_ptr<TweenCore>> m_active;
    std::vector<std::unique_ptr<TweenCore>> m_pending;
    std::unordered_map<Tween::Id, TweenCore*> m_byId;
    Tween::Id m_nextId = 1;
    bool m_ticking = false;
    std::mt19937_64 m_rng{0x5eed};
};

}  // namespace fog

namespace fog {

// A timeline of child tweens, intervals and callbacks.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        float at = 0.0f;
        float interval = 0.0f;  // length of an interval item
        std::unique_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
        float Length() const { return tween ? tween->TotalLength() : interval; }
    };

    SequenceCore() { ease = Ease::Linear; }
    float LoopDuration() const override;
    void ApplyAt(float loopTime, int loopIndex) override;
    void ApplyEnd() override {}
    void OnLoopRestart() override;
    void ForEachChild(const std::function<void(TweenCore&)>& fn) override;

    void Add(float at, Item item);
    void ShiftAll(float seconds);
    float LastAt() const { return m_lastAt; }

private:
    std::vector<Item> m_items;  // sorted by start time, stable
    float m_lastAt = 0.0f;
};

}  // namespace fog
