#include "platform/widgets/GlitchEffect.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/scene/Invalidation.h"

namespace fog {

void GlitchEffect::OnEnable() {
    PostEffect::Register(this);
    Invalidation::RedrawNeeded();
}

void GlitchEffect::OnDisable() {
    PostEffect::Unregister(this);
    Invalidation::RedrawNeeded();
}

void GlitchEffect::Update() {
    Invalidation::RedrawNeeded();
}

void GlitchEffect::Apply(Renderer& renderer, SDL_Texture* frame) {
    SDL_Renderer* sdl = renderer.Sdl();
    const int w = renderer.PixelWidth();
    const int h = renderer.PixelHeight();
    const float maxShift = m_intensity * 40.0f * renderer.PixelsPerUnit();
    const int band = std::max(2, static_cast<int>(12 * renderer.PixelsPerUnit()));
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(frame, 255, 255, 255);
    SDL_SetTextureAlphaMod(frame, 255);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (int y = 0; y < h; y += band) {
        const float r = d(m_rng);
        // Most bands stay put; a few jump, like a broken signal.
        const int shift = std::abs(r) > 0.6f ? static_cast<int>(r * maxShift) : 0;
        const int bh = std::min(band, h - y);
        const SDL_Rect src{0, y, w, bh};
        const SDL_Rect dst{shift, y, w, bh};
        SDL_RenderCopy(sdl, frame, &src, &dst);
    }
}

}  // namespace fog
