#pragma once

namespace fog {

// Registers the component types of the chat screens with the template component registry.
void RegisterChatComponents();

}  // namespace fog
