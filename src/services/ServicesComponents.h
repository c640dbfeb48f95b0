#pragma once

namespace fog {

// Registers the services' component types with the template component registry.
void RegisterServicesComponents();

}  // namespace fog
