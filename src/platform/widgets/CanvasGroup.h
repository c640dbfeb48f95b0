#pragma once

#include "platform/scene/Component.h"

namespace fog {

// Fades a whole subtree and switches its input: with interactable off its widgets ignore
// presses; with blocks-raycasts off pointer hits pass through the subtree.
class CanvasGroup : public Component {
public:
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }

    // Whether the groups above a node let its widgets be pressed.
    static bool AllowsInteraction(const Node& node);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace fog
