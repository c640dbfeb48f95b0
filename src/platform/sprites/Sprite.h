#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Geometry.h"

namespace fog {

// 9-slice borders in canvas units, measured inwards from each edge of the sprite.
struct SpriteBorder {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// A picture ready to draw: a texture, the pixel rect inside it, and its size on the canvas.
// The texture belongs to the sprite cache and lives until Sprites::Shutdown().
struct Sprite {
    std::string name;
    SDL_Texture* texture = nullptr;
    SDL_Rect sourceRect{0, 0, 0, 0};  // pixels in the texture
    Vector2 nativeSize;               // canvas units
    SpriteBorder border;              // canvas units; zero when not sliced
    // Source pixels per canvas unit (the borders in pixels are border * pixelsPerUnit).
    float pixelsPerUnit = 1.0f;
    bool fromSvg = false;
    // No pixel of the picture is translucent (it may be copied instead of blended).
    bool opaque = false;
    // The same for each of the nine slices, bit row * 3 + column with rows from the top (all
    // nine when the whole picture is opaque): a rounded panel's stretched middle usually is.
    std::uint16_t opaqueSlices = 0;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace fog
