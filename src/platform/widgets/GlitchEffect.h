#pragma once

#include <random>
#include <string>

#include "platform/render/PostEffect.h"
#include "platform/scene/Component.h"

namespace fog {

// A displacement pass over the whole drawn frame while enabled: the picture is cut into
// horizontal bands, and about a fifth of them shift sideways by up to `intensity` × 40 canvas
// units, by fresh random values each frame. The displacement map's name is kept for screens
// that set it; the bands do not read it.
class GlitchEffect : public Component, public PostEffect {
public:
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    const std::string& DisplacementMap() const { return m_displacementMap; }
    void SetDisplacementMap(std::string sprite) { m_displacementMap = std::move(sprite); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Apply(Renderer& renderer, SDL_Texture* frame) override;

private:
    float m_intensity = 0.5f;
    std::string m_displacementMap;
    std::minstd_rand m_rng{99};
};

}  // namespace fog
