/*
 * Rasterises single characters through SDL_ttf on first request and packs their ink into
 * 1024-pixel alpha pages. Get looks in m_glyphs first; on a miss it renders, trims, asks Place for
 * room and stores the resulting record, which refers to its page by index. Since those indices
 * mean nothing without the pages, Trim drops both together.
 */
#include "platform/text/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/text/FontLibrary.h"

namespace fog {
namespace {

constexpr int kPageSize = GlyphAtlas::kPageSize;
constexpr int kPadding = 1;
constexpr std::size_t kMaxPages = 8;

// Packs the whole request into one number: character in bits 0 to 20 (enough for Unicode's
// 0x10FFFF), bold in bit 21, face in bits 22 and 23, size from bit 24 up. A face value above 3
// would spill into the size and let two requests share a glyph.
std::uint64_t Key(char32_t c, bool bold, int pixelSize, FontFace face) {
    return static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(bold) << 21) |
           (static_cast<std::uint64_t>(face) << 22) | (static_cast<std::uint64_t>(pixelSize) << 24);
}

}  // namespace

GlyphAtlas::GlyphAtlas() : m_generation(FontLibrary::Generation()) {}

void GlyphAtlas::Trim() {
    if (m_pages.size() > kMaxPages) {
        m_pages.clear();
        m_glyphs.clear();
    }
}

std::size_t GlyphAtlas::Bytes() const {
    return m_pages.size() * static_cast<std::size_t>(kPageSize) * kPageSize;
}

// Fills shelves left to right and top to bottom on the last page only; earlier pages are not
// revisited. If the glyph does not fit there, a new page is added and the second attempt places
// it, since the size check has ruled out anything too big for an empty page.
bool GlyphAtlas::Place(int w, int h, int& pageIndex, SDL_Rect& rect) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_pages.empty()) {
            Page& p = *m_pages.back();
            // With shelfX 1000 and a 30-pixel glyph, 1000 + 30 + 1 passes 1024, so a new shelf
            // starts below the tallest glyph of this one.
            if (p.shelfX + w + kPadding > kPageSize) {
                p.shelfY += p.shelfHeight + kPadding;
                p.shelfX = 0;
                p.shelfHeight = 0;
            }
            if (p.shelfY + h + kPadding <= kPageSize) {
                rect = {p.shelfX, p.shelfY, w, h};
                p.shelfX += w + kPadding;
                p.shelfHeight = std::max(p.shelfHeight, h);
                pageIndex = static_cast<int>(m_pages.size()) - 1;
                return true;
            }
        }
        auto page = std::make_unique<Page>();
        page->alpha.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        m_pages.push_back(std::move(page));
    }
    return false;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t c, bool bold, int pixelSize, FontFace face) {
    std::uint64_t key = Key(c, bold, pixelSize, face);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end())
        return it->second;
    Glyph glyph;
    TTF_Font* font = FontLibrary::RenderFont(bold, pixelSize, face);
    SDL_Surface* src = nullptr;
    if (font)
        src =
            TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (src && src->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(src);
        src = conv;
    }
    if (src) {
        // The surface's pen starts at -minx when the glyph reaches left of it, and its
        // baseline is the font's ascent from the top.
        int minx = 0, maxx, miny, maxy, advance;
        TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
        int penX = std::max(0, -minx);
        int ascent = TTF_FontAscent(font);
        // Bounds start inside out, so without ink x1 stays -1 and the glyph keeps page -1.
        int x0 = src->w, y0 = src->h, x1 = -1, y1 = -1;
        SDL_LockSurface(src);
        for (int y = 0; y < src->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch);
            for (int x = 0; x < src->w; ++x) {
                if (row[x] >> 24) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        SDL_UnlockSurface(src);
        int page = -1;
        SDL_Rect rect;
        if (x1 >= x0 && Place(x1 - x0 + 1, y1 - y0 + 1, page, rect)) {
            Page& p = *m_pages[page];
            SDL_LockSurface(src);
            for (int y = 0; y < rect.h; ++y) {
                const auto* row =
                    reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(src->pixels) + (y0 + y) * src->pitch) +
                    x0;
                std::uint8_t* out =
                    p.alpha.data() + static_cast<std::size_t>(rect.y + y) * kPageSize + rect.x;
                for (int x = 0; x < rect.w; ++x)
                    out[x] = static_cast<std::uint8_t>(row[x] >> 24);
            }
            SDL_UnlockSurface(src);
            glyph.page = page;
            glyph.rect = rect;
            // A minx of -2 gives penX 2; ink in surface column 0 then lies at offset -2 from the
            // pen.
            glyph.offsetX = x0 - penX;
            glyph.offsetY = y0 - ascent;
        }
        SDL_FreeSurface(src);
    }
    return m_glyphs.emplace(key, glyph).first->second;
}

}  // namespace fog
