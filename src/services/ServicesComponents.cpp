#include "services/ServicesComponents.h"

namespace fog {

void RegisterServicesComponents() {}

}  // namespace fog
