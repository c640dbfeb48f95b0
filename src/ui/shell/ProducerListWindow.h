#pragma once

#include "platform/scene/Component.h"

namespace fog {

// The people who made the game; its content is in its template.
class ProducerListWindow : public Component {
public:
    void Hide();
    void Awake() override;
};

}  // namespace fog
