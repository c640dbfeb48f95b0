#pragma once

namespace fog {

// Registers the component types of the shell screens with the template component registry.
void RegisterShellComponents();

}  // namespace fog
