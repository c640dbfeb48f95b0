#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/math/Geometry.h"

namespace fog {

// A picture ready to draw: a texture, the part of it that holds the picture, and the size the
// picture has at scale 1 in canvas units.
struct TextureRegion {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    Vector2 nativeSize{};
    // 9-slice borders in canvas units (left, top, right, bottom); zero when not sliced.
    float border[4] = {0, 0, 0, 0};
    // Every pixel of `source` is opaque: drawn at full alpha it is copied, not blended.
    bool opaque = false;
    // For a sliced region, which of the nine slices are opaque (bit row * 3 + column, rows from
    // the top, split where the borders fall at the source's pixels per canvas unit).
    std::uint16_t opaqueSlices = 0;

    explicit operator bool() const { return texture != nullptr; }
};

}  // namespace fog
