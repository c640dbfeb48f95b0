/*
 * Keeps the process-wide text caches and forwards to them: one glyph atlas shared by the
 * renderers, and one TextImages per renderer, because a texture belongs to the renderer that made
 * it. Draw and Prepare fetch the atlas first, trim it, and only then look up the renderer's
 * pictures; fetching the atlas can clear the picture map, so a reference taken earlier would
 * dangle.
 */
#include "platform/text/TextDrawer.h"

#include <memory>
#include <unordered_map>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextImages.h"

namespace fog {
namespace {

struct Caches {
    std::unique_ptr<GlyphAtlas> atlas;
    std::unordered_map<SDL_Renderer*, std::unique_ptr<TextImages>> images;
};

// Never destroyed: at exit the renderers may be gone already, and their textures with them.
Caches& Get() {
    static auto* caches = new Caches();
    return *caches;
}

int s_lastDrawn = 0;
// Incremented before use, so the first id is 1 and 0 stays free for texts composed for one draw.
std::uint64_t s_nextId = 0;

// The atlas, made again after a font switch, when every picture composed from it goes too.
GlyphAtlas& Atlas() {
    Caches& c = Get();
    if (c.atlas && c.atlas->FontGeneration() != FontLibrary::Generation()) {
        c.atlas.reset();
        c.images.clear();
    }
    if (!c.atlas)
        c.atlas = std::make_unique<GlyphAtlas>();
    return *c.atlas;
}

TextImages& ImagesFor(SDL_Renderer* renderer) {
    auto& images = Get().images;
    auto it = images.find(renderer);
    if (it == images.end())
        it = images.emplace(renderer, std::make_unique<TextImages>(renderer)).first;
    return *it->second;
}

}  // namespace

std::uint64_t TextDrawer::NewImageId() {
    return ++s_nextId;
}

void TextDrawer::ForgetImage(std::uint64_t id) {
    for (auto& [renderer, images] : Get().images)
        images->Forget(id);
}

void TextDrawer::Draw(SDL_Renderer* renderer, const TextLayout& layout, Vector2 originPx,
                      float scale, Color tint, TextImageKey key, const PixelTarget* direct) {
    // Reset before the early return, so a rejected draw reports 0 glyphs, not the previous count.
    s_lastDrawn = 0;
    if (!renderer || layout.characters.empty() || scale <= 0.0f || tint.a <= 0.0f)
        return;
    GlyphAtlas& atlas = Atlas();
    // Pictures already composed hold their own pixels, so emptying the atlas leaves them intact.
    atlas.Trim();
    SDL_Rect clip;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_RenderGetClipRect(renderer, &clip);
    } else {
        // Drawing coordinates and the clip rect are relative to the viewport, so only its size
        // counts here.
        SDL_RenderGetViewport(renderer, &clip);
        clip.x = clip.y = 0;
    }
    s_lastDrawn = ImagesFor(renderer).Draw(atlas, layout, key, originPx, scale, tint, clip, direct);
}

void TextDrawer::Prepare(SDL_Renderer* renderer, const TextLayout& layout, float scale,
                         TextImageKey key) {
    if (!renderer)
        return;
    GlyphAtlas& atlas = Atlas();
    atlas.Trim();
    ImagesFor(renderer).Prepare(atlas, layout, key, scale);
}

void TextDrawer::ReleaseRenderer(SDL_Renderer* renderer) {
    Get().images.erase(renderer);
}

void TextDrawer::ClearCaches() {
    Get().images.clear();
    Get().atlas.reset();
}

int TextDrawer::LastDrawnGlyphs() {
    return s_lastDrawn;
}

int TextDrawer::BandsComposed(SDL_Renderer* renderer) {
    // Looked up with find, so asking about an unknown renderer does not create an entry for it.
    const auto it = Get().images.find(renderer);
    return it == Get().images.end() ? 0 : it->second->BandsComposed();
}

std::size_t TextDrawer::AtlasBytes(SDL_Renderer* renderer) {
    const auto it = Get().images.find(renderer);
    const std::size_t images = it == Get().images.end() ? 0 : it->second->Bytes();
    return (Get().atlas ? Get().atlas->Bytes() : 0) + images;
}

}  // namespace fog
