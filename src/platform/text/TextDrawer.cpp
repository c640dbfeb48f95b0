#include "platform/text/TextDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"

namespace fog {
namespace {

// Never destroyed: at exit the renderers may be gone already, and their textures with them.
std::unordered_map<SDL_Renderer*, std::unique_ptr<GlyphAtlas>>& Atlases() {
    static auto* atlases = new std::unordered_map<SDL_Renderer*, std::unique_ptr<GlyphAtlas>>();
    return *atlases;
}

int s_lastDrawn = 0;
// The glyphs of the text being drawn, looked up once (the atlas's entries stay where they are).
std::vector<const GlyphAtlas::Glyph*> s_glyphs;
// Larger glyphs would not fit an atlas page anyway.
constexpr int kMaxPixelSize = 1000;

GlyphAtlas& AtlasFor(SDL_Renderer* renderer) {
    auto& atlases = Atlases();
    auto it = atlases.find(renderer);
    if (it != atlases.end() && it->second->FontGeneration() != FontLibrary::Generation()) {
        atlases.erase(it);
        it = atlases.end();
    }
    if (it == atlases.end()) {
        SDL_RendererInfo info{};
        bool software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                        std::strcmp(info.name, "software") == 0;
        it = atlases.emplace(renderer, std::make_unique<GlyphAtlas>(renderer, software)).first;
    }
    return *it->second;
}

Uint8 Channel(float v) {
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

}  // namespace

void TextDrawer::Draw(SDL_Renderer* renderer, const TextLayout& layout, Vector2 originPx,
                      float scale, Color tint) {
    s_lastDrawn = 0;
    if (!renderer || layout.characters.empty() || scale <= 0.0f || tint.a <= 0.0f)
        return;
    GlyphAtlas& atlas = AtlasFor(renderer);
    atlas.BeginFrame();
    SDL_Rect clip;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_RenderGetClipRect(renderer, &clip);
    } else {
        SDL_RenderGetViewport(renderer, &clip);
        clip.x = clip.y = 0;
    }
    const float clipTop = static_cast<float>(clip.y);
    const float clipBottom = static_cast<float>(clip.y + clip.h);
    const bool tinted = atlas.Tinted();
    auto onScreen = [&](const TextLineInfo& line) {
        // Ink may reach a little past the line's box (accents, tall glyphs).
        const float margin = line.height * 0.5f * scale;
        const float top = originPx.y + line.top * scale - margin;
        const float bottom = originPx.y + (line.top + line.height) * scale + margin;
        return line.visible && bottom >= clipTop && top <= clipBottom;
    };
    auto pixelSize = [scale](const TextCharInfo& ch) {
        return std::clamp(static_cast<int>(std::lround(ch.fontSize * scale)), 1, kMaxPixelSize);
    };
    // Every glyph is in the atlas before any is drawn, so that a page's textures are made (or
    // grown) and filled once for the new glyphs of a newly shown text, not once a glyph.
    std::vector<const GlyphAtlas::Glyph*>& glyphs = s_glyphs;
    glyphs.clear();
    for (const TextLineInfo& line : layout.lines) {
        if (!onScreen(line))
            continue;
        for (int i = line.firstChar; i <= line.lastChar; ++i) {
            const TextCharInfo& ch = layout.characters[i];
            if (ch.visible)
                glyphs.push_back(&atlas.Get(ch.character, ch.bold, pixelSize(ch), ch.face));
        }
    }
    std::size_t next = 0;
    for (const TextLineInfo& line : layout.lines) {
        if (!onScreen(line))
            continue;
        for (int i = line.firstChar; i <= line.lastChar; ++i) {
            const TextCharInfo& ch = layout.characters[i];
            if (!ch.visible)
                continue;
            const GlyphAtlas::Glyph& glyph = *glyphs[next++];
            if (glyph.page < 0)
                continue;
            Uint8 r = Channel(ch.color.r * tint.r);
            Uint8 g = Channel(ch.color.g * tint.g);
            Uint8 b = Channel(ch.color.b * tint.b);
            Uint8 a = Channel(ch.color.a * tint.a);
            if (a == 0)
                continue;
            std::uint32_t rgb =
                (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
            SDL_Texture* texture = atlas.Texture(glyph.page, rgb);
            if (!texture)
                continue;
            // Changing a modulation invalidates the software blitter's set-up: only on change.
            if (!tinted) {
                Uint8 cr, cg, cb;
                SDL_GetTextureColorMod(texture, &cr, &cg, &cb);
                if (cr != r || cg != g || cb != b)
                    SDL_SetTextureColorMod(texture, r, g, b);
            }
            Uint8 ca;
            SDL_GetTextureAlphaMod(texture, &ca);
            if (ca != a)
                SDL_SetTextureAlphaMod(texture, a);
            int penX = static_cast<int>(std::lround(originPx.x + ch.topLeftX * scale));
            int baseY = static_cast<int>(std::lround(originPx.y + ch.baseline * scale));
            SDL_Rect dst{penX + glyph.offsetX, baseY + glyph.offsetY, glyph.rect.w, glyph.rect.h};
            SDL_RenderCopy(renderer, texture, &glyph.rect, &dst);
            ++s_lastDrawn;
        }
    }
}

void TextDrawer::ReleaseRenderer(SDL_Renderer* renderer) {
    Atlases().erase(renderer);
}

void TextDrawer::ClearCaches() {
    Atlases().clear();
}

int TextDrawer::LastDrawnGlyphs() {
    return s_lastDrawn;
}

std::size_t TextDrawer::AtlasBytes(SDL_Renderer* renderer) {
    const auto it = Atlases().find(renderer);
    return it == Atlases().end() ? 0 : it->second->Bytes();
}

}  // namespace fog
