/*
 * Registers the settings tab, its page and its rows under the names by which templates refer to
 * them, so a renamed string must change there too.
 */
#include "ui/settings/SettingsComponents.h"

#include "ui/settings/SettingInterface.h"
#include "ui/settings/SettingRowView.h"
#include "ui/settings/SettingWindow.h"
#include "ui/shell/RegisterView.h"

namespace fog {

void RegisterSettingsComponents() {
    RegisterView<SettingInterface>("SettingInterface");
    RegisterView<SettingWindow>("SettingWindow");
    RegisterView<SettingRowView>("SettingRowView");
}

}  // namespace fog
