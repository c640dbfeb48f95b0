#pragma once

#include <cstdint>

namespace fog {

// What changed since the last frame. Setters bump these instead of recomputing anything:
// cached transforms are valid while the transform epoch is unchanged, layout runs once per
// frame when it was marked, and a frame with no redraw request draws nothing.
class Invalidation {
public:
    static void TransformChanged() {
        ++s_transformEpoch;
        s_redraw = true;
    }
    static void LayoutChanged() {
        s_layout = true;
        s_redraw = true;
    }
    static void RedrawNeeded() { s_redraw = true; }

    static std::uint64_t TransformEpoch() { return s_transformEpoch; }
    static bool LayoutPending() { return s_layout; }
    static bool RedrawPending() { return s_redraw; }
    static void ClearLayout() { s_layout = false; }
    static void ClearRedraw() { s_redraw = false; }

private:
    static inline std::uint64_t s_transformEpoch = 1;
    static inline bool s_layout = true;
    static inline bool s_redraw = true;
};

}  // namespace fog
