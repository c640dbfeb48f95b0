/*
 * Advances two clocks from one real frame time, counting negative input as 0; a time scale of 0
 * stops only the scaled clock.
 */
#include "platform/base/FrameTime.h"

namespace fog {

void FrameTime::Advance(double realSeconds) {
    if (realSeconds < 0.0) realSeconds = 0.0;
    s_unscaledDelta = realSeconds;
    s_delta = realSeconds * s_timeScale;
    s_unscaledTime += s_unscaledDelta;
    s_time += s_delta;
    ++s_frames;
}

void FrameTime::Reset() {
    s_delta = s_unscaledDelta = s_time = s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frames = 0;
}

}  // namespace fog
