#pragma once

#include <SDL.h>

#include "platform/math/Geometry.h"
#include "platform/render/TextureRegion.h"

namespace fog {

// A translucent picture drawn once over the flat colour it always lies on: the result is
// opaque, so it can be copied each frame instead of blended, and it holds exactly the pixels
// that blending the picture over that colour on this renderer gives.
class FlatPicture {
public:
    // The picture scaled to `pixelWidth` × `pixelHeight` over `background` (drawn opaque), as
    // a new surface the caller frees; nullptr when the renderer cannot draw into a texture.
    static SDL_Surface* Compose(SDL_Renderer* renderer, const TextureRegion& picture,
                                Color background, int pixelWidth, int pixelHeight);
};

}  // namespace fog
