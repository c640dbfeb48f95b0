#pragma once

#include <cstdint>

namespace fog {

// The frame clock: scaled frame time (slowed or stopped by the time scale) and unscaled real
// time. The frame loop (or a test, or the text player) advances it once per frame.
class FrameTime {
public:
    // Starts a new frame that took `realSeconds` of real time.
    static void Advance(double realSeconds);

    static float DeltaTime() { return static_cast<float>(s_delta); }
    static float UnscaledDeltaTime() { return static_cast<float>(s_unscaledDelta); }
    static double Time() { return s_time; }
    static double UnscaledTime() { return s_unscaledTime; }
    static int64_t FrameCount() { return s_frames; }

    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }

    // Back to time 0, scale 1 (tests, a fresh game in a tool).
    static void Reset();

private:
    static inline double s_delta = 0.0;
    static inline double s_unscaledDelta = 0.0;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline float s_timeScale = 1.0f;
    static inline int64_t s_frames = 0;
};

}  // namespace fog
