/*
 * Turns a region of a texture into a grey copy on the first request and hands the same copy out
 * afterwards, from one shared map keyed by the texture pointer and the source rectangle. The copy
 * is made by drawing the region into a temporary target texture, reading that back and greying the
 * pixels on the CPU. The map owns the copies, so Clear has to run while the renderer that made
 * them still exists.
 */
#include "platform/render/GreyTextures.h"

#include <map>
#include <tuple>

namespace fog {

namespace {

using Key = std::tuple<SDL_Texture*, int, int, int, int>;

std::map<Key, SDL_Texture*>& Cache() {
    static std::map<Key, SDL_Texture*> cache;
    return cache;
}

SDL_Texture* MakeGrey(SDL_Renderer* renderer, const TextureRegion& region) {
    const int w = region.source.w;
    const int h = region.source.h;
    if (w <= 0 || h <= 0)
        return nullptr;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target)
        return nullptr;
    // The request may come in the middle of a frame: without the saved target and clip, later
    // draws would land in the temporary texture.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(region.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(region.texture, 255);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(region.texture, &mode);
    // Copied unblended so that colour and alpha arrive as they are; blending onto the clear target
    // would darken the colours by their alpha.
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, region.texture, &region.source, nullptr);
    SDL_SetTextureBlendMode(region.texture, mode);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                         pixels->pitch);
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_DestroyTexture(target);
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // The weights add up to 256, so the shift is the division and white stays 255; pure
            // red gives 255 * 77 >> 8 = 76.
            const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_Texture* grey = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    if (grey)
        SDL_SetTextureBlendMode(grey, SDL_BLENDMODE_BLEND);
    return grey;
}

}  // namespace

TextureRegion GreyTextures::Get(SDL_Renderer* renderer, const TextureRegion& region) {
    const Key key{region.texture, region.source.x, region.source.y, region.source.w,
                  region.source.h};
    auto& cache = Cache();
    auto it = cache.find(key);
    // A failed copy is stored as null, so it is not tried again on every draw.
    if (it == cache.end())
        it = cache.emplace(key, MakeGrey(renderer, region)).first;
    if (!it->second)
        return region;
    return {it->second, {0, 0, region.source.w, region.source.h}, region.nativeSize};
}

void GreyTextures::Clear() {
    for (auto& [key, texture] : Cache()) {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    Cache().clear();
}

}  // namespace fog
