#pragma once

#include "platform/widgets/LayoutGroup.h"

namespace fog {

// Children from top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace fog
