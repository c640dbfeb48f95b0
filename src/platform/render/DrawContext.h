#pragma once

#include <SDL.h>

#include <optional>

#include "platform/render/Renderer.h"
#include "platform/scene/RectTransform.h"

namespace fog {

// What a graphic needs while the tree is drawn: the renderer, the alpha of the canvas groups
// above it and the clip of the masks above it (pixels).
struct DrawContext {
    Renderer& renderer;
    float alpha = 1.0f;
    std::optional<SDL_Rect> clip;

    Affine2 LocalToPixel(const RectTransform& rect) const {
        return renderer.WorldToPixel() * rect.LocalToWorld();
    }
};

}  // namespace fog
