#pragma once

namespace fog {

// Registers the component types of the story screens with the template component registry.
void RegisterStoryComponents();

}  // namespace fog
