#pragma once

#include "platform/scene/Component.h"

namespace fog {

// How to play; its content is in its template.
class PlayTipsWindow : public Component {
public:
    void Hide();
    void Awake() override;
};

}  // namespace fog
