#pragma once

#include <SDL.h>

#include "platform/math/Geometry.h"
#include "platform/render/TextureRegion.h"

namespace fog {

// A translucent picture drawn once over the flat colour it always lies on: the result is
// opaque, so it can be copied each frame instead of blended, and it holds exactly the pixels
// that blending the picture over that colour on this renderer gives the first frame it shows
// (on the headless surface, which blends pictures from memory, the same blend).
class FlatPicture {
public:
    // The picture scaled to `pixelWidth` × `pixelHeight` over `background` (drawn opaque), as
    // a new surface the caller frees; nullptr when the renderer cannot draw into a texture.
    static SDL_Surface* Compose(SDL_Renderer* renderer, const TextureRegion& picture,
                                Color background, int pixelWidth, int pixelHeight);
    // The same from the picture's pixels (the whole surface), which it leaves alone.
    static SDL_Surface* ComposeSurface(SDL_Renderer* renderer, SDL_Surface* picture,
                                       Color background, int pixelWidth, int pixelHeight);
    // The same on a software renderer of its own, so on any thread; it gives the pixels
    // Compose gives on `renderer` when SameOffscreen(renderer) says so.
    static SDL_Surface* ComposeOffscreen(SDL_Surface* picture, Color background, int pixelWidth,
                                         int pixelHeight);
    static bool SameOffscreen(SDL_Renderer* renderer);
};

}  // namespace fog
