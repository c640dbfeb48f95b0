#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/text/PixelBlend.h"
#include "platform/text/TextDrawer.h"
#include "platform/text/TextLayout.h"

namespace fog {

class GlyphAtlas;

// Laid-out texts of one renderer composed from the glyph atlas into pictures of their own, in
// bands of lines, so that a shown text costs one blit a band instead of one a glyph. A text is
// known by an id and the version of its layout: a new version or pixel size composes it again.
// Only the bands that reach the clip are composed. Pictures not drawn for a while, or past the
// memory budget, are let go.
class TextImages {
public:
    static constexpr int kBandPixels = 64;
    static constexpr std::size_t kBudgetBytes = 16u * 1024 * 1024;

    explicit TextImages(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextImages();
    TextImages(const TextImages&) = delete;
    TextImages& operator=(const TextImages&) = delete;

    // Draws the layout: layout point p lands on pixel round(originPx) + round(p * scale);
    // blended straight into `direct` when given (the renderer's own rows, inside `clip`).
    // Returns the glyphs of the bands drawn.
    int Draw(GlyphAtlas& atlas, const TextLayout& layout, TextImageKey key, Vector2 originPx,
             float scale, Color tint, const SDL_Rect& clip, const PixelTarget* direct);
    // Composes every band of the layout at that scale ahead of its first draw, so that the
    // frame it first shows in only blends it (a text of its own only: `key.id` not 0).
    void Prepare(GlyphAtlas& atlas, const TextLayout& layout, TextImageKey key, float scale);
    void Forget(std::uint64_t id);
    std::size_t Bytes() const { return m_bytes; }
    // Bands composed so far (tests: a text drawn again composes none).
    int BandsComposed() const { return m_composed; }

private:
    struct Band {
        int firstLine = 0;
        int lastLine = 0;
        SDL_Rect rect{};  // pixels, relative to the rounded origin; the ink's once composed
        int glyphs = 0;
        bool composed = false;
        std::vector<std::uint32_t> pixels;  // the ink, rows of rect.w; empty for a band without
        SDL_Texture* texture = nullptr;     // made from the pixels when SDL draws the band
    };
    struct Image {
        std::uint64_t version = 0;
        float scale = 0.0f;
        std::vector<Band> bands;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;
    };

    static void Split(const TextLayout& layout, float scale, std::vector<Band>& bands);
    void Compose(GlyphAtlas& atlas, const TextLayout& layout, float scale, Band& band);
    // The picture for that key and scale, split into bands anew when either changed.
    Image& ImageFor(const TextLayout& layout, TextImageKey key, float scale);
    void ComposeBand(GlyphAtlas& atlas, const TextLayout& layout, Image& image, Band& band);
    bool MakeTexture(Band& band, Image& image);
    void Release(Image& image);
    void DropIdle();

    SDL_Renderer* m_renderer;
    std::unordered_map<std::uint64_t, Image> m_images;
    Image m_transient;
    std::vector<std::uint32_t> m_pixels;
    std::uint64_t m_draws = 0;
    std::size_t m_bytes = 0;
    int m_composed = 0;
};

}  // namespace fog
