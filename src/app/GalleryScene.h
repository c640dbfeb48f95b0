#pragma once

namespace fog {

class Node;

// The widget gallery scene ("Gallery"): every platform widget on one scrollable screen, with
// Chinese and Latin rich text and tappable links, running tweens, a view pool, a toggle group,
// a particle burst and the clue flash (noise overlay and glitch pass).
class GalleryScene {
public:
    static constexpr const char* kName = "Gallery";
    static constexpr const char* kTemplate = "Prefabs/UI/Gallery/Gallery";

    // Registers the scene with the scene registry.
    static void Register();
    static void Build(Node& root);
};

}  // namespace fog
