#pragma once

#include "platform/scene/Component.h"

namespace fog {

// Puts an instance's own icon, label and note (its values "Icon", "Label", "Note",
// "LabelColor") on a shared row template of the settings page.
class SettingRowView : public Component {
public:
    void Awake() override;
};

}  // namespace fog
