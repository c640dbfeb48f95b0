#pragma once

#include "platform/widgets/LayoutGroup.h"

namespace fog {

// Children from left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace fog
