#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text/TextSettings.h"

namespace fog {

// The glyphs one renderer has drawn: rasterised white with alpha at their pixel size, trimmed to
// their ink and packed into pages. Each page keeps only its glyphs' alpha and hands out
// textures: one white texture to be colour-modulated, or (tinted mode, for the software renderer)
// one texture per colour with the colour baked in. A texture is only as tall as the page's used
// rows, and a tinted one not drawn with for a while is let go.
class GlyphAtlas {
public:
    struct Glyph {
        int page = -1;  // -1: nothing to draw (white space)
        SDL_Rect rect{0, 0, 0, 0};
        int offsetX = 0;  // ink's left relative to the pen
        int offsetY = 0;  // ink's top relative to the baseline
    };

    GlyphAtlas(SDL_Renderer* renderer, bool tinted);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool Tinted() const { return m_tinted; }
    const Glyph& Get(char32_t c, bool bold, int pixelSize, FontFace face = FontFace::Sans);
    // The texture of a page in a colour (RGB, 0xRRGGBB); only the colour's channels matter
    // in tinted mode, otherwise the white page is returned.
    SDL_Texture* Texture(int page, std::uint32_t rgb);
    // Marks the start of a draw; an atlas grown past its page limit is emptied here, and tinted
    // textures unused for many draws are freed.
    void BeginFrame();
    int FontGeneration() const { return m_generation; }
    // Bytes held for glyph pixels: the pages' alpha and every texture.
    std::size_t Bytes() const;

private:
    struct PageTexture {
        std::uint32_t rgb = 0;
        SDL_Texture* texture = nullptr;
        int height = 0;
        SDL_Rect dirty{0, 0, 0, 0};
        std::uint64_t lastUse = 0;
    };
    struct Page {
        std::vector<std::uint8_t> alpha;  // one byte a pixel, rows of the page's width
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        std::vector<PageTexture> textures;
    };

    bool Place(int w, int h, int& page, SDL_Rect& rect);
    void Upload(Page& page, PageTexture& t);
    void FreePages();

    SDL_Renderer* m_renderer;
    bool m_tinted;
    int m_generation;
    std::uint64_t m_frame = 0;
    std::vector<std::unique_ptr<Page>> m_pages;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::vector<std::uint32_t> m_uploadBuffer;
};

}  // namespace fog
