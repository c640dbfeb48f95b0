#pragma once

#include "platform/scene/Component.h"

namespace fog {

// Clips the drawing of its node's subtree, and the pointer hits in it, to the node's
// rectangle (its axis-aligned bounds on screen). Scroll views put one on their viewport.
class RectMask : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fog
