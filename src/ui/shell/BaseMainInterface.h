#pragma once

#include "core/GameEnums.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class RectTransform;

// The base of the four main interfaces (chat, notebook, story, settings). A hidden interface
// stays active and keeps its per-frame work; it is only moved off screen and collapsed.
class BaseMainInterface : public Component {
public:
    // Takes the parent's size and makes it its own.
    virtual void Init();
    // Anchored position (0, 0) at the remembered size.
    virtual void Show();
    // Anchored position (10000, 10000), size (0, 0).
    virtual void Hide();
    virtual MainInterfaceType GetInterfaceType() const = 0;

    bool IsShow = false;
    RectTransform* RectTrans() const;

protected:
    Vector2 m_size{0, 0};
};

}  // namespace fog
