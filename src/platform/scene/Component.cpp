/*
 * Switches a component on and off and runs its Start and Update, leaving the OnEnable and
 * OnDisable calls to its node.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

RectTransform& Component::Rect() const {
    return m_node->Rect();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Invalidation::LayoutChanged();
    m_node->SyncComponentLife(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_node->ActiveInHierarchy();
}

void Component::RunUpdate() {
    if (!m_started) {
        m_started = true;
        Start();
        // Start may have switched the component or its node off.
        if (!IsActiveAndEnabled())
            return;
    }
    Update();
}

}  // namespace fog
