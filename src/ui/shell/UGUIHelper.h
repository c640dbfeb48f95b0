#pragma once

#include <string_view>

#include "platform/prefab/Template.h"

namespace fog {

class Node;

// View creation from templates.
class UGUIHelper {
public:
    // An instance of the template at `path` under `parent` at zero local position, no rotation
    // and unit scale; nullptr (and nothing created) when there is no such template.
    static Node* AddChild(Node& parent, std::string_view path);
    // An instance of a loaded template; its local position, rotation and scale stay the
    // template's (the rows of a list after one load).
    static Node* AddChild(Node& parent, const TemplateRef& tpl);
    static TemplateRef LoadTemplateByPath(std::string_view path);
};

}  // namespace fog
