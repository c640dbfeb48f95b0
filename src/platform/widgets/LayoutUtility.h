#pragma once

#include "platform/scene/RectTransform.h"

namespace fog {

class Node;

// The sizes a node reports to layout: for each of min, preferred and flexible, the answer of
// its highest-priority layout element that sets it (min and preferred are at least 0;
// preferred is at least min).
class LayoutUtility {
public:
    static float MinSize(const Node& node, Axis axis);
    static float PreferredSize(const Node& node, Axis axis);
    static float FlexibleSize(const Node& node, Axis axis);
    static bool IgnoresLayout(const Node& node);
};

}  // namespace fog
