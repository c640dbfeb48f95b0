#include "platform/text/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/text/FontLibrary.h"

namespace fog {
namespace {

constexpr int kPageSize = 1024;
constexpr int kPadding = 1;
// Tinted textures of a page kept at most; the least recently used goes first.
constexpr std::size_t kMaxTints = 12;
constexpr std::size_t kMaxPages = 8;
// A page's textures grow in steps of rows as glyphs fill it (each step re-uploads its rows).
constexpr int kTextureRowStep = 128;
// A tinted texture not drawn with in this many draws is freed (made again when next needed).
constexpr std::uint64_t kIdleDraws = 4096;
constexpr std::uint64_t kIdleCheckEvery = 256;

std::uint64_t Key(char32_t c, bool bold, int pixelSize, FontFace face) {
    return static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(bold) << 21) |
           (static_cast<std::uint64_t>(face) << 22) | (static_cast<std::uint64_t>(pixelSize) << 24);
}

void Grow(SDL_Rect& r, const SDL_Rect& add) {
    if (r.w == 0 || r.h == 0) {
        r = add;
        return;
    }
    SDL_Rect out;
    SDL_UnionRect(&r, &add, &out);
    r = out;
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, bool tinted)
    : m_renderer(renderer), m_tinted(tinted), m_generation(FontLibrary::Generation()) {}

GlyphAtlas::~GlyphAtlas() {
    FreePages();
}

void GlyphAtlas::FreePages() {
    for (auto& page : m_pages) {
        for (auto& t : page->textures)
            SDL_DestroyTexture(t.texture);
    }
    m_pages.clear();
}

void GlyphAtlas::BeginFrame() {
    ++m_frame;
    // Texts animated through many sizes would grow the atlas without end: start afresh.
    if (m_pages.size() > kMaxPages) {
        FreePages();
        m_glyphs.clear();
    }
    if (m_tinted && m_frame % kIdleCheckEvery == 0) {
        for (auto& page : m_pages) {
            std::erase_if(page->textures, [this](const PageTexture& t) {
                if (t.lastUse + kIdleDraws >= m_frame)
                    return false;
                SDL_DestroyTexture(t.texture);
                return true;
            });
        }
    }
}

std::size_t GlyphAtlas::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& page : m_pages) {
        bytes += page->alpha.size();
        for (const auto& t : page->textures)
            bytes += static_cast<std::size_t>(kPageSize) * t.height * 4;
    }
    return bytes;
}

bool GlyphAtlas::Place(int w, int h, int& pageIndex, SDL_Rect& rect) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_pages.empty()) {
            Page& p = *m_pages.back();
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
            for (auto& t : p.textures)
                Grow(t.dirty, rect);
            glyph.page = page;
            glyph.rect = rect;
            glyph.offsetX = x0 - penX;
            glyph.offsetY = y0 - ascent;
        }
        SDL_FreeSurface(src);
    }
    return m_glyphs.emplace(key, glyph).first->second;
}

void GlyphAtlas::Upload(Page& page, PageTexture& t) {
    SDL_Rect r = t.dirty;
    t.dirty = {0, 0, 0, 0};
    if (r.w <= 0 || r.h <= 0)
        return;
    m_uploadBuffer.resize(static_cast<std::size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        const std::uint8_t* row =
            page.alpha.data() + static_cast<std::size_t>(r.y + y) * kPageSize + r.x;
        std::uint32_t* out = m_uploadBuffer.data() + static_cast<std::size_t>(y) * r.w;
        for (int x = 0; x < r.w; ++x)
            out[x] = (static_cast<std::uint32_t>(row[x]) << 24) | t.rgb;
    }
    SDL_UpdateTexture(t.texture, &r, m_uploadBuffer.data(), r.w * 4);
}

SDL_Texture* GlyphAtlas::Texture(int pageIndex, std::uint32_t rgb) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(m_pages.size()))
        return nullptr;
    Page& page = *m_pages[pageIndex];
    if (!m_tinted)
        rgb = 0xFFFFFF;
    const int used = std::min(kPageSize, page.shelfY + page.shelfHeight + 1);
    PageTexture* found = nullptr;
    for (auto& t : page.textures) {
        if (t.rgb == rgb) {
            found = &t;
            break;
        }
    }
    if (found && found->height < used) {
        // The page filled past this texture: a taller one takes its place.
        SDL_DestroyTexture(found->texture);
        page.textures.erase(page.textures.begin() + (found - page.textures.data()));
        found = nullptr;
    }
    if (!found) {
        if (page.textures.size() >= kMaxTints) {
            auto oldest = std::min_element(
                page.textures.begin(), page.textures.end(),
                [](const PageTexture& a, const PageTexture& b) { return a.lastUse < b.lastUse; });
            SDL_DestroyTexture(oldest->texture);
            page.textures.erase(oldest);
        }
        PageTexture t;
        t.rgb = rgb;
        t.height =
            std::min(kPageSize, (used + kTextureRowStep - 1) / kTextureRowStep * kTextureRowStep);
        t.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, kPageSize, t.height);
        if (!t.texture)
            return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.dirty = {0, 0, kPageSize, used};
        page.textures.push_back(t);
        found = &page.textures.back();
    }
    found->lastUse = m_frame;
    if (found->dirty.w > 0)
        Upload(page, *found);
    return found->texture;
}

}  // namespace fog
