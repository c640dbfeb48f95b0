/*
 * Keeps a noise overlay on the same node in step with this component: Awake finds or adds it,
 * enabling and disabling are mirrored, and Update passes `alpha` on.
 */
#include "services/StaticScreenEffect.h"

#include "platform/scene/Node.h"
#include "platform/widgets/NoiseOverlay.h"

namespace fog {

void StaticScreenEffect::Awake() {
    m_overlay = GetNode().GetComponent<NoiseOverlay>();
    if (!m_overlay) {
        m_overlay = GetNode().AddComponent<NoiseOverlay>();
        m_overlay->SetRaycastTarget(false);
    }
    m_overlay->SetColor({1.0f, 1.0f, 1.0f, alpha});
    m_overlay->SetEnabled(IsActiveAndEnabled());
}

void StaticScreenEffect::OnEnable() {
    // There is no overlay before Awake, which copies the enabled state itself.
    if (m_overlay)
        m_overlay->SetEnabled(true);
}

void StaticScreenEffect::OnDisable() {
    if (m_overlay)
        m_overlay->SetEnabled(false);
}

void StaticScreenEffect::SetAlpha() {
    if (m_overlay)
        m_overlay->SetAlpha(alpha);
}

void StaticScreenEffect::Update() {
    SetAlpha();
}

}  // namespace fog
