#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/render/PostEffect.h"
#include "platform/scene/Component.h"

namespace fog {

// A displacement pass over the whole drawn frame while enabled: the picture is cut into
// horizontal bands that shift sideways by up to `intensity` × 40 canvas units. With a
// displacement map (a picture by sprite name, read from "sprites/<name>.png") each band's shift
// follows the map's brightness along a row that moves randomly every frame (mid-grey: no shift);
// without one, about a fifth of the bands jump by fresh random amounts.
class GlitchEffect : public Component, public PostEffect {
public:
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    const std::string& DisplacementMap() const { return m_displacementMap; }
    void SetDisplacementMap(std::string sprite);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Apply(Renderer& renderer, SDL_Texture* frame) override;
    void ApplyInPlace(const PixelTarget& frame, int width, int height,
                      float pixelsPerUnit) override;

private:
    // This frame's band height and each band's sideways shift, in pixels (draws from the
    // random row or amounts, so one call a frame).
    int NextShifts(int height, float pixelsPerUnit);

    float m_intensity = 0.5f;
    std::string m_displacementMap;
    std::vector<float> m_map;  // brightness 0..1, row by row
    int m_mapWidth = 0;
    int m_mapHeight = 0;
    std::minstd_rand m_rng{99};
    std::vector<int> m_shifts;
};

}  // namespace fog
