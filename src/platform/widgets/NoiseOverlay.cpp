/*
 * Fills a rectangle with tiles of one generated noise texture, shifted by an offset that Update
 * changes at random. The texture is made on the first visible draw for each SDL renderer and
 * shared by the overlays drawn with it, until ReleaseRenderer frees it.
 */
#include "platform/widgets/NoiseOverlay.h"

#include <cmath>
#include <map>

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

namespace {

std::map<SDL_Renderer*, SDL_Texture*>& Textures() {
    static std::map<SDL_Renderer*, SDL_Texture*> textures;
    return textures;
}

SDL_Texture* NoiseTexture(SDL_Renderer* renderer) {
    auto& textures = Textures();
    auto it = textures.find(renderer);
    if (it != textures.end())
        return it->second;
    const int n = NoiseOverlay::kTextureSize;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    // The fixed seed gives every renderer the same noise picture.
    std::minstd_rand rng(1234);
    for (int y = 0; y < n; ++y) {
        // The pitch counts bytes and may exceed the width of the pixels, so the row is found in
        // bytes before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < n; ++x) {
            const Uint32 v = rng() & 255;
            // Equal channels make an opaque grey: 0x40 becomes 0xFF404040.
            row[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    // A null texture is stored too, so a failed creation is not retried until the renderer is
    // released.
    textures[renderer] = t;
    return t;
}

}  // namespace

void NoiseOverlay::ReleaseRenderer(SDL_Renderer* renderer) {
    auto it = Textures().find(renderer);
    if (it == Textures().end())
        return;
    if (it->second)
        SDL_DestroyTexture(it->second);
    Textures().erase(it);
}

void NoiseOverlay::Update() {
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    m_offset.x += d(m_rng);
    m_offset.y += d(m_rng);
    // The offset keeps moving while invisible, but no redraw is requested for it.
    if (Alpha() > 0)
        Invalidation::RedrawNeeded();
}

void NoiseOverlay::Draw(DrawContext& ctx) {
    const Color color = DrawColor(ctx);
    if (color.a <= 0)
        return;
    SDL_Texture* tex = NoiseTexture(ctx.renderer.Sdl());
    if (!tex)
        return;
    const int n = kTextureSize;
    const TextureRegion region{tex, {0, 0, n, n}, {static_cast<float>(n), static_cast<float>(n)}};
    const Affine2 m = ctx.LocalToPixel(Rect());
    const fog::Rect r = Rect().LocalRect();
    // The coordinates only matter modulo one repeat: tile the rect from a shifted start.
    const float fx = (m_offset.x - std::floor(m_offset.x)) * n;
    // Using floor keeps the shift from 0 up to one tile for negative offsets too: -0.25 gives 0.75
    // * 128 = 96.
    const float fy = (m_offset.y - std::floor(m_offset.y)) * n;
    // Starting at or before the edge leaves no gap. A rectangle 300 wide with a shift of 96 gets
    // tiles at -96, 32, 160 and 288 from its edge.
    for (float y = r.y - fy; y < r.YMax(); y += n) {
        for (float x = r.x - fx; x < r.XMax(); x += n) {
            ctx.renderer.DrawRegion(region, m, {x, y, static_cast<float>(n), static_cast<float>(n)},
                                    color);
        }
    }
}

}  // namespace fog
