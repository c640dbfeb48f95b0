#pragma once

#include "platform/math/Geometry.h"

namespace fog {

class Node;

// One pointer (mouse or finger) as the widgets see it. Positions are window pixels (y down);
// world positions are in world units.
struct PointerEventData {
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    Vector2 worldPosition{};
    Node* pressNode = nullptr;  // the node that took the press
    Node* dragNode = nullptr;   // the node that took the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace fog
