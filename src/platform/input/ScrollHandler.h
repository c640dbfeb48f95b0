#pragma once

#include "platform/input/PointerEventData.h"

namespace fog {

// Mouse wheel (desktop): `amount` is wheel steps, positive away from the user.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e, Vector2 amount) = 0;
};

}  // namespace fog
