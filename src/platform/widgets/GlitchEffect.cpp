/*
 * Cuts the finished frame into horizontal bands and redraws each one shifted sideways. Apply does
 * this with SDL textures and ApplyInPlace directly in pixel memory. Both first call NextShifts,
 * which refills m_shifts and returns the band height, and then step down the frame by that height
 * with one entry per band. SetDisplacementMap turns a picture into the brightness table that
 * steers the shifts.
 */
#include "platform/widgets/GlitchEffect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <SDL_image.h>

#include "platform/base/Logger.h"
#include "platform/base/Resources.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Invalidation.h"

namespace fog {

void GlitchEffect::SetDisplacementMap(std::string sprite) {
    m_displacementMap = std::move(sprite);
    // The old map is dropped first, so an empty name or a failed load leaves the effect running on
    // random shifts.
    m_map.clear();
    m_mapWidth = m_mapHeight = 0;
    if (m_displacementMap.empty())
        return;
    const auto bytes = Resources::ReadBytes("sprites/" + m_displacementMap + ".png");
    SDL_Surface* raw =
        bytes ? IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)
              : nullptr;
    // Converting to a known 32-bit format lets the loop below read each pixel as one integer with
    // fixed colour positions.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw)
        SDL_FreeSurface(raw);
    if (!s) {
        Logger::Warning("SYSTEM", "No displacement map {0}", m_displacementMap);
        return;
    }
    m_mapWidth = s->w;
    m_mapHeight = s->h;
    m_map.resize(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found through the pitch, in bytes, because a surface may pad its rows.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            // The weights add up to 256, so white gives 255 * 256 / (256 * 255) = 1 and black
            // gives 0. Alpha is ignored.
            m_map[static_cast<std::size_t>(y) * s->w + x] =
                (((p >> 16) & 255) * 77 + ((p >> 8) & 255) * 150 + (p & 255) * 29) /
                (256.0f * 255.0f);
        }
    }
    SDL_FreeSurface(s);
}

void GlitchEffect::OnEnable() {
    PostEffect::Register(this);
    Invalidation::RedrawNeeded();
}

void GlitchEffect::OnDisable() {
    PostEffect::Unregister(this);
    Invalidation::RedrawNeeded();
}

void GlitchEffect::Update() {
    // The shifts are new for each drawn frame, so the effect keeps asking for redraws even when
    // nothing else changes.
    Invalidation::RedrawNeeded();
}

int GlitchEffect::NextShifts(int h, float pixelsPerUnit) {
    const float maxShift = m_intensity * 40.0f * pixelsPerUnit;
    // The minimum of 2 keeps the loops that step by band moving forward when the scale is tiny.
    const int band = std::max(2, static_cast<int>(12 * pixelsPerUnit));
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    const bool mapped = !m_map.empty();
    const int mapRow = mapped ? static_cast<int>((d(m_rng) * 0.5f + 0.5f) * (m_mapHeight - 1)) : 0;
    m_shifts.clear();
    for (int y = 0; y < h; y += band) {
        int shift = 0;
        if (mapped) {
            // Height on screen is mapped to a column of the map: with h = 100 and a map 50 wide, y
            // = 50 reads column 25.
            const int x = std::min(m_mapWidth - 1, y * m_mapWidth / std::max(1, h));
            const float b = m_map[static_cast<std::size_t>(mapRow) * m_mapWidth + x];
            // With a maximum shift of 20 pixels, brightness 0.75 moves the band 10 to the right
            // and 0.25 moves it 10 to the left.
            shift = static_cast<int>((b - 0.5f) * 2.0f * maxShift);
        } else {
            // Most bands stay put; a few jump, like a broken signal.
            const float r = d(m_rng);
            shift = std::abs(r) > 0.6f ? static_cast<int>(r * maxShift) : 0;
        }
        m_shifts.push_back(shift);
    }
    return band;
}

void GlitchEffect::Apply(Renderer& renderer, SDL_Texture* frame) {
    SDL_Renderer* sdl = renderer.Sdl();
    const int w = renderer.PixelWidth();
    const int h = renderer.PixelHeight();
    const int band = NextShifts(h, renderer.PixelsPerUnit());
    // Blend mode and colour modulation stay with a texture, so they are reset to copy the frame
    // unchanged.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(frame, 255, 255, 255);
    SDL_SetTextureAlphaMod(frame, 255);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    // Bands that move leave a strip uncovered, and this clear makes it black.
    SDL_RenderClear(sdl);
    for (int y = 0, i = 0; y < h; y += band, ++i) {
        // The last band may be cut short by the bottom of the frame.
        const int bh = std::min(band, h - y);
        const SDL_Rect src{0, y, w, bh};
        const SDL_Rect dst{m_shifts[i], y, w, bh};
        SDL_RenderCopy(sdl, frame, &src, &dst);
    }
}

void GlitchEffect::ApplyInPlace(const PixelTarget& frame, int w, int h, float pixelsPerUnit) {
    const int band = NextShifts(h, pixelsPerUnit);
    constexpr std::uint32_t kBlack = 0xFF000000u;
    for (int y = 0, i = 0; y < h; y += band, ++i) {
        // Without the clamp, a shift wider than the frame would make the pixel counts below
        // negative before their conversion to an unsigned size.
        const int shift = std::clamp(m_shifts[i], -w, w);
        if (shift == 0)
            continue;
        const int rows = std::min(band, h - y);
        for (int r = 0; r < rows; ++r) {
            std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y + r) * frame.pitch;
            // What slides off one side is lost; the side it leaves is black.
            if (shift > 0) {
                // Source and target overlap, hence memmove. With w = 100 and shift = 10, 90 pixels
                // move right and the first 10 turn black.
                std::memmove(row + shift, row, static_cast<std::size_t>(w - shift) * 4);
                std::fill(row, row + shift, kBlack);
            } else {
                std::memmove(row, row - shift, static_cast<std::size_t>(w + shift) * 4);
                std::fill(row + w + shift, row + w, kBlack);
            }
        }
    }
}

}  // namespace fog
