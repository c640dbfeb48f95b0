#pragma once

#include "platform/scene/Component.h"

namespace fog {

class NoiseOverlay;

// The noise half of the clue flash: drives the NoiseOverlay on its node (added when missing),
// which fills the node's rectangle (stretch it over the canvas) with jittering grey noise. The
// glitch half is the platform's GlitchEffect component on the main screen; the flash is
//   effect->SetEnabled(true); effect->alpha = 0.2f; glitch->SetEnabled(true);
//   AudioManager::PlaySound("FindItemEffect");
//   ... 0.5 s later: effect->alpha = 0; effect->SetAlpha(); effect->SetEnabled(false);
//   glitch->SetEnabled(false);
// Starts disabled when made by a template unless it says "enabled": true.
class StaticScreenEffect : public Component {
public:
    // The overlay's opacity, applied every frame while enabled; 0 draws nothing.
    float alpha = 0.0f;

    // Applies `alpha` to the overlay now.
    void SetAlpha();
    NoiseOverlay* Overlay() const { return m_overlay; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    NoiseOverlay* m_overlay = nullptr;
};

}  // namespace fog
