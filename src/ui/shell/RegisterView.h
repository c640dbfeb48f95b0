#pragma once

#include <string>

#include "platform/prefab/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace fog {

// Lets templates name a screen class as a component ({"type": "ChatInterface"}). The component
// is added with its defaults; the class binds its widgets by field name when it initialises.
template <typename T>
void RegisterView(const std::string& type) {
    ComponentRegistry::Register<T>(type, [](Node& node, const nlohmann::json&,
                                            TemplateBuildContext&) { node.AddComponent<T>(); });
}

}  // namespace fog
