/*
 * Flattens a picture over a solid colour at a given pixel size and hands back an opaque ARGB
 * surface, which the caller frees. The colour is cleared into a temporary target and read back;
 * the picture is then blended either in memory or by SDL, whichever way the given renderer would
 * draw it. A picture held in a surface becomes a temporary texture first, and without a renderer a
 * throwaway software one is made. A failed step gives nullptr.
 */
#include "platform/render/FlatPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/text/PixelBlend.h"

namespace fog {

namespace {

Uint8 ColourByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The headless surface (a software renderer with no window) blends pictures straight from
// memory (Renderer::DrawRegion), not through SDL's blitter.
bool BlendsInMemory(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0 && !SDL_RenderGetWindow(renderer);
}

// The picture's own pixels over the colour, blended as the headless surface blends a picture
// that has no copy at its shown size yet (scaled to the nearest pixel). `out` holds the colour.
bool BlendFromMemory(SDL_Renderer* renderer, const TextureRegion& picture, SDL_Surface* out) {
    // The target has the picture's source size, so this copy is 1:1 and all scaling is left to
    // BlendScaledPixels.
    const int w = picture.source.w, h = picture.source.h;
    SDL_Texture* own =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!own)
        return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    // Without blending, the copy keeps the picture's own alpha, which the blend over the colour
    // needs later.
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, w, h};
    const bool ok = SDL_SetRenderTarget(renderer, own) == 0 &&
                    SDL_RenderCopy(renderer, picture.texture, &picture.source, &whole) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                         w * 4) == 0;
    // Back to the mode Compose set before calling; `previous` is likewise Compose's target, not
    // the screen.
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(own);
    if (!ok)
        return false;
    // The surface's pitch is in bytes and a pixel takes four: a pitch of 400 is a row of 100
    // pixels.
    const PixelTarget rows{
        static_cast<std::uint32_t*>(out->pixels), out->pitch / 4, 0, 0, out->w, out->h};
    BlendScaledPixels(rows, pixels.data(), w, h, 0, 0, out->w, out->h, 255);
    return true;
}

}  // namespace

SDL_Surface* FlatPicture::Compose(SDL_Renderer* renderer, const TextureRegion& picture,
                                  Color background, int pixelWidth, int pixelHeight) {
    if (!renderer || !picture || pixelWidth <= 0 || pixelHeight <= 0)
        return nullptr;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, pixelWidth, pixelHeight);
    if (!target)
        return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // The clip is read before the target changes and set again only once the old target is back,
    // so it lands on the target it came from.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, ColourByte(background.r), ColourByte(background.g),
                           ColourByte(background.b), 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    // Reads the bare colour, before the picture is drawn: the in-memory blend starts from it. If
    // `out` is null, the steps below are skipped but the renderer's target and clip are still
    // restored.
    if (out && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                                    out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (out && BlendsInMemory(renderer)) {
        if (!BlendFromMemory(renderer, picture, out)) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
    } else if (out) {
        // The same copy as drawing the picture on the screen: the same scaling, the same blend.
        const SDL_FRect dst{0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
        if (SDL_RenderCopyF(renderer, picture.texture, &picture.source, &dst) != 0 ||
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                                 out->pitch) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
    }
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_DestroyTexture(target);
    // Some blenders round the alpha of a blend onto an opaque pixel down by one.
    for (int y = 0; out && y < out->h; ++y) {
        // Rows are stepped in bytes, as the pitch may exceed the width times four.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

SDL_Surface* FlatPicture::ComposeSurface(SDL_Renderer* renderer, SDL_Surface* picture,
                                         Color background, int pixelWidth, int pixelHeight) {
    if (!renderer || !picture)
        return nullptr;
    TextureRegion region;
    region.texture = SDL_CreateTextureFromSurface(renderer, picture);
    if (!region.texture)
        return nullptr;
    region.source = {0, 0, picture->w, picture->h};
    SDL_Surface* out = Compose(renderer, region, background, pixelWidth, pixelHeight);
    // The result holds its own pixels, so the temporary texture can go.
    SDL_DestroyTexture(region.texture);
    return out;
}

SDL_Surface* FlatPicture::ComposeOffscreen(SDL_Surface* picture, Color background, int pixelWidth,
                                           int pixelHeight) {
    // One pixel is enough: the renderer needs a surface to exist, but Compose draws into target
    // textures of their own size.
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = scratch ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
    // A null renderer is passed on as it is; ComposeSurface answers it with nullptr.
    SDL_Surface* out = ComposeSurface(renderer, picture, background, pixelWidth, pixelHeight);
    // The renderer goes first, as it draws on the scratch surface.
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (scratch)
        SDL_FreeSurface(scratch);
    return out;
}

// ComposeOffscreen's renderer is a software one with no window, so it blends in memory; a renderer
// that passes the same test takes the same path.
bool FlatPicture::SameOffscreen(SDL_Renderer* renderer) {
    return BlendsInMemory(renderer);
}

}  // namespace fog
