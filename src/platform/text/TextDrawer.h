#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/math/Geometry.h"
#include "platform/text/PixelBlend.h"
#include "platform/text/TextLayout.h"

namespace fog {

// Who a text is to the drawer: an id of its own (TextDrawer::NewImageId) and its layout's
// version, which must change whenever the layout does. Id 0 composes for one draw only.
struct TextImageKey {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
};

// Draws laid-out text: glyphs are rasterised at the pixel size they are drawn at into an alpha
// atlas, and each text is composed from it into pictures of its own (bands of lines) that are
// blitted whole. A text drawn every frame is composed once per layout and pixel size.
class TextDrawer {
public:
    static std::uint64_t NewImageId();
    // The text of that id is gone: its pictures are freed on every renderer.
    static void ForgetImage(std::uint64_t id);

    // Draws every visible character of `layout`: layout point p lands on pixel
    // originPx + p * scale. `tint` multiplies each character's colour (alpha fades the text).
    // Lines outside the renderer's clip rect (or its output) are skipped. `direct`: the
    // renderer's own pixel rows, when it draws into memory, to blend the text into straight.
    static void Draw(SDL_Renderer* renderer, const TextLayout& layout, Vector2 originPx,
                     float scale, Color tint = Color::White(), TextImageKey key = {},
                     const PixelTarget* direct = nullptr);

    // Composes the pictures Draw would compose for that layout at that scale on that renderer
    // now, ahead of the frame the text first shows in (a text of its own: `key.id` not 0).
    static void Prepare(SDL_Renderer* renderer, const TextLayout& layout, float scale,
                        TextImageKey key);

    // Frees the pictures of one renderer; call before destroying it.
    static void ReleaseRenderer(SDL_Renderer* renderer);
    // Frees every atlas and picture (after a font switch; tests).
    static void ClearCaches();

    // Glyphs in the bands the last Draw call drew (tests, benchmarks).
    static int LastDrawnGlyphs();
    // Bands composed on a renderer so far.
    static int BandsComposed(SDL_Renderer* renderer);
    // Bytes the glyph atlas and the renderer's pictures hold.
    static std::size_t AtlasBytes(SDL_Renderer* renderer);
};

}  // namespace fog
