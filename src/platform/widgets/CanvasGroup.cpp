/*
 * Stores a group's clamped alpha and decides whether a node may be pressed.
 */
#include "platform/widgets/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

void CanvasGroup::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    Invalidation::RedrawNeeded();
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    // The walk starts at the node itself, and a single enabled group with interaction off, at any
    // level, is enough to refuse.
    for (const Node* n = &node; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (g && g->Enabled() && !g->m_interactable)
                return false;
        }
    }
    return true;
}

}  // namespace fog
