#include "ui/settings/SettingInterface.h"

namespace fog {}  // namespace fog
