#pragma once

namespace fog {

// Registers every screen's component types with the template component registry, so the view
// templates can name them ({"type": "ChatInterface"}). Called once before the first scene.
void RegisterUiComponents();

}  // namespace fog
