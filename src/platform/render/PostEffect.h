#pragma once

#include <SDL.h>

namespace fog {

class Renderer;

// A pass over the whole drawn frame. While at least one is live, the frame is drawn into a
// texture that the live passes then copy to the output (the last one live wins).
class PostEffect {
public:
    virtual ~PostEffect() = default;
    // Copies `frame` (the drawn picture, the size of the output) to the renderer's output.
    virtual void Apply(Renderer& renderer, SDL_Texture* frame) = 0;

    static void Register(PostEffect* effect);
    static void Unregister(PostEffect* effect);
    static PostEffect* Live();
};

}  // namespace fog
