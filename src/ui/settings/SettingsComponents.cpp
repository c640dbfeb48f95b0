#include "ui/settings/SettingsComponents.h"

#include "ui/settings/SettingInterface.h"
#include "ui/shell/RegisterView.h"

namespace fog {

void RegisterSettingsComponents() {
    RegisterView<SettingInterface>("SettingInterface");
}

}  // namespace fog
