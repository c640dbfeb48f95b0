#pragma once

#include "ui/shell/BaseMainInterface.h"

namespace fog {

// The settings tab.
class SettingInterface : public BaseMainInterface {
public:
    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Setting; }
};

}  // namespace fog
