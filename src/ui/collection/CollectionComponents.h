#pragma once

namespace fog {

// Registers the component types of the collection screens with the template component registry.
void RegisterCollectionComponents();

}  // namespace fog
