#pragma once

#include <SDL.h>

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

    explicit operator bool() const { return texture != nullptr; }
};

}  // namespace fog
