#pragma once

#include "platform/math/Geometry.h"
#include "platform/render/Renderer.h"

namespace fog {

class Node;

// Draws a tree: children after their parent, in sibling order (later on top), through the
// alpha of canvas groups and the clip of rect masks. Post effects registered for the frame
// (the glitch pass) run over the finished picture.
class SceneRenderer {
public:
    static void Draw(Renderer& renderer, Node& root, Color clear);
    // Frees the frame texture kept for post effects on that renderer.
    static void Release(SDL_Renderer* renderer);
};

}  // namespace fog
