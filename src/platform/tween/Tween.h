#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/Timers.h"
#include "platform/tween/Ease.h"

namespace fog {

enum class LoopType { Restart, Yoyo };

// A handle to a running tween (or sequence). Cheap to copy; once the tween has finished or was
// killed every call on the handle does nothing and IsActive() is false. Setters return the
// handle so that they chain: Tweens::To(...).SetEase(Ease::Linear).OnComplete(...).
// Setters take effect on tweens that have not started yet (SetEase, SetDelay, SetLoops,
// SetTimeKind) or at any time (callbacks, target).
class Tween {
public:
    using Id = std::uint64_t;

    Tween() = default;
    explicit Tween(Id id) : m_id(id) {}

    Id GetId() const { return m_id; }
    bool IsActive() const;
    // Started (its delay has passed) and not finished.
    bool IsPlaying() const;
    // Seconds of the tween's own time, delay excluded; and one loop's duration.
    float Elapsed() const;
    float Duration() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops for ever; a tween inside a sequence plays its loops only when finite.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Scaled (the default) follows the time scale; Unscaled runs on real time.
    Tween& SetTimeKind(TimeKind kind);
    Tween& SetUnscaled(bool unscaled) {
        return SetTimeKind(unscaled ? TimeKind::Unscaled : TimeKind::Scaled);
    }
    // Tag for Tweens::Kill(target) / Tweens::Complete(target).
    Tween& SetTarget(const void* target);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // Runs when the tween goes away for any reason (after OnComplete when it completed).
    Tween& OnKill(std::function<void()> callback);

    // Stops the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value, runs OnComplete and ends the tween (an endless loop ends too).
    void Complete();

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    Id m_id = 0;
};

}  // namespace fog
