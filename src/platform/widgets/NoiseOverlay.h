#pragma once

#include <random>

#include "platform/widgets/Graphic.h"

namespace fog {

// A full-rect overlay of grey noise whose texture coordinates jump by a random offset in
// [-0.5, 0.5] on both axes every frame while it is enabled (the offsets add up, the texture
// repeats). Its opacity is the graphic's alpha; 0 draws nothing.
class NoiseOverlay : public Graphic {
public:
    static constexpr int kTextureSize = 128;  // canvas units per repeat of the noise

    Vector2 Offset() const { return m_offset; }
    // Frees the noise texture made for a renderer (before the renderer goes).
    static void ReleaseRenderer(SDL_Renderer* renderer);
    bool HitTest(Vector2) const override { return false; }
    void Update() override;
    void Draw(DrawContext& ctx) override;

private:
    std::minstd_rand m_rng{7};
    Vector2 m_offset{};
};

}  // namespace fog
