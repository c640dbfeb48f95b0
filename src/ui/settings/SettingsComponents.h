#pragma once

namespace fog {

// Registers the component types of the settings screens with the template component registry.
void RegisterSettingsComponents();

}  // namespace fog
