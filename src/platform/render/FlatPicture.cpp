#include "platform/render/FlatPicture.h"

#include <algorithm>
#include <cmath>

namespace fog {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, ToByte(background.r), ToByte(background.g),
                           ToByte(background.b), 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    // The same copy as drawing the picture on the screen: the same scaling, the same blend.
    const SDL_FRect dst{0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    SDL_RenderCopyF(renderer, picture.texture, &picture.source, &dst);
    if (out && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                                    out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_DestroyTexture(target);
    // Some blenders round the alpha of a blend onto an opaque pixel down by one.
    for (int y = 0; out && y < out->h; ++y) {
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
    SDL_DestroyTexture(region.texture);
    return out;
}

SDL_Surface* FlatPicture::ComposeOffscreen(SDL_Surface* picture, Color background, int pixelWidth,
                                           int pixelHeight) {
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = scratch ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
    SDL_Surface* out = ComposeSurface(renderer, picture, background, pixelWidth, pixelHeight);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (scratch)
        SDL_FreeSurface(scratch);
    return out;
}

bool FlatPicture::SameOffscreen(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace fog
