#pragma once

#include <SDL.h>

#include "platform/text/PixelBlend.h"

namespace fog {

class Renderer;

// A pass over the whole drawn frame (the last one live wins). On a window the frame is drawn
// into a texture that the pass copies to the output; on the headless surface it is drawn
// straight into the surface's pixels, which the pass then reworks in place, so that the frame
// keeps the surface's fast paths.
class PostEffect {
public:
    virtual ~PostEffect() = default;
    // Copies `frame` (the drawn picture, the size of the output) to the renderer's output.
    virtual void Apply(Renderer& renderer, SDL_Texture* frame) = 0;
    // Reworks the drawn picture of `width` × `height` pixels in place, to the same pixels that
    // Apply would leave on the output.
    virtual void ApplyInPlace(const PixelTarget& frame, int width, int height,
                              float pixelsPerUnit) = 0;

    static void Register(PostEffect* effect);
    static void Unregister(PostEffect* effect);
    static PostEffect* Live();
};

}  // namespace fog
