#pragma once

#include <SDL.h>

#include "platform/render/TextureRegion.h"

namespace fog {

// Grey copies of pictures for the grey material, made once per picture and kept.
class GreyTextures {
public:
    // The grey copy of a region (the region itself when a copy cannot be made).
    static TextureRegion Get(SDL_Renderer* renderer, const TextureRegion& region);
    // Frees every copy (when the renderer goes away).
    static void Clear();
};

}  // namespace fog
