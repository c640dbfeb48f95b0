#pragma once

#include <SDL.h>

namespace fog {

// Connects the images' sprite lookup to the sprite library for one renderer.
class SpriteBridge {
public:
    static void Attach(SDL_Renderer* renderer, float pixelsPerUnit);
    static void SetPixelsPerUnit(float pixelsPerUnit);
    static void Detach();
};

}  // namespace fog
