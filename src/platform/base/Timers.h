#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace fog {

enum class TimeKind { Scaled, Unscaled };

// One-shot delayed calls on the frame clock. Tick() runs on the main thread once per frame,
// after FrameTime::Advance; a call is due when its clock has moved by its delay. Calls added
// while ticking run on a later tick, never in the same one.
class Timers {
public:
    using TimerId = std::uint64_t;

    static TimerId After(double seconds, std::function<void()> callback,
                         TimeKind kind = TimeKind::Unscaled);
    static void Cancel(TimerId id);
    static void Tick();
    static std::size_t Pending();
    // Drops every pending call (tests, a fresh game in a tool).
    static void Clear();
};

}  // namespace fog
