#pragma once

#include "platform/widgets/Graphic.h"

namespace fog {

// Draws nothing and takes every pointer hit in its rectangle, so that what lies under it
// cannot be pressed while it is active (a full-screen mask during an animation).
class InputMask : public Graphic {
public:
    void Draw(DrawContext&) override {}
};

}  // namespace fog
