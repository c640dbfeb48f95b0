#pragma once

#include <SDL.h>

#include <cstddef>

#include "platform/math/Geometry.h"
#include "platform/text/TextLayout.h"

namespace fog {

// Draws laid-out text through glyph atlases: glyphs are rasterised white with alpha at the pixel
// size they are drawn at and packed into texture pages of each renderer. On the software
// renderer, where colour modulation makes every glyph copy slow, pages are kept tinted once per
// colour instead; alpha below 1 still uses alpha modulation.
class TextDrawer {
public:
    // Draws every visible character of `layout`: layout point p lands on pixel
    // originPx + p * scale. `tint` multiplies each character's colour (alpha fades the text).
    // Lines outside the renderer's clip rect (or its output) are skipped.
    static void Draw(SDL_Renderer* renderer, const TextLayout& layout, Vector2 originPx,
                     float scale, Color tint = Color::White());

    // Frees the atlases of one renderer; call before destroying it.
    static void ReleaseRenderer(SDL_Renderer* renderer);
    // Frees every atlas (after a font switch; tests).
    static void ClearCaches();

    // Glyphs drawn by the last Draw call (tests, benchmarks).
    static int LastDrawnGlyphs();
    // Bytes the renderer's glyph atlas holds (pages and textures); 0 before its first draw.
    static std::size_t AtlasBytes(SDL_Renderer* renderer);
};

}  // namespace fog
