/*
 * Turns local rectangles into whole-pixel ones and narrows one clip by another, where a clip that
 * is not set means no limit.
 */
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/math/Affine2.h"
#include "platform/math/Geometry.h"

namespace fog {

// Pixel bounds of a local rectangle under a map, rounded outwards.
inline SDL_Rect PixelBounds(const Affine2& m, const Rect& r) {
    const Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}),
                          m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.y})};
    // All four corners count, since the map may turn or mirror the rectangle.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The slack keeps float noise from adding a pixel: a right edge at 20.0004 gives 20, not 21.
    const int ix0 = static_cast<int>(std::floor(x0 + 0.001f));
    const int iy0 = static_cast<int>(std::floor(y0 + 0.001f));
    const int ix1 = static_cast<int>(std::ceil(x1 - 0.001f));
    const int iy1 = static_cast<int>(std::ceil(y1 - 0.001f));
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

inline std::optional<SDL_Rect> IntersectClip(const std::optional<SDL_Rect>& a, SDL_Rect b) {
    if (!a)
        return b;
    SDL_Rect out{};
    // Rectangles that do not meet give an empty clip; nullopt would lift the clip instead.
    if (!SDL_IntersectRect(&*a, &b, &out))
        return SDL_Rect{0, 0, 0, 0};
    return out;
}

}  // namespace fog
