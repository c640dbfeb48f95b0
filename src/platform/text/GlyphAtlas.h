#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/text/TextSettings.h"

namespace fog {

// The glyphs drawn so far: rasterised at their pixel size, trimmed to their ink and packed as
// alpha (one byte a pixel) into pages. Texts are composed from these pages into pictures of
// their own (TextImages), so no page is ever a texture.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    struct Glyph {
        int page = -1;  // -1: nothing to draw (white space)
        SDL_Rect rect{0, 0, 0, 0};
        int offsetX = 0;  // ink's left relative to the pen
        int offsetY = 0;  // ink's top relative to the baseline
    };

    GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& Get(char32_t c, bool bold, int pixelSize, FontFace face = FontFace::Sans);
    // The alpha of a page's pixel rows, kPageSize bytes a row.
    const std::uint8_t* Alpha(int page) const { return m_pages[page]->alpha.data(); }
    // An atlas grown past its page limit (texts animated through many sizes) is emptied here;
    // call it before looking glyphs up for a text, never while their pages are being read.
    void Trim();
    int FontGeneration() const { return m_generation; }
    std::size_t Bytes() const;

private:
    struct Page {
        std::vector<std::uint8_t> alpha;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    bool Place(int w, int h, int& page, SDL_Rect& rect);

    int m_generation;
    std::vector<std::unique_ptr<Page>> m_pages;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
};

}  // namespace fog
