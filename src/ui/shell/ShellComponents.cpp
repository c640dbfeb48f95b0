#include "ui/shell/ShellComponents.h"

namespace fog {

void RegisterShellComponents() {}

}  // namespace fog
