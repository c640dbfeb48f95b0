#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefab/Template.h"

namespace fog {

class Node;

// View templates by extension-less path. "Prefabs/UI/Chat/ChatWindow" is the resource
// "prefabs/UI/Chat/ChatWindow.json": the first segment in lower case, ".json" appended.
// Loaded templates are cached. Instances are built by TemplateBuilder.
class TemplateLibrary {
public:
    // The resource path a template path names.
    static std::string ResourcePath(std::string_view templatePath);
    // The template, or nullptr (logged under "SYSTEM") when there is none or it is not valid
    // JSON.
    static TemplateRef Load(std::string_view templatePath);
    // Parses a template from text (tests, tools); nullptr and logged when not valid.
    static TemplateRef Parse(std::string_view templatePath, std::string_view text);
    static void ClearCache();

    // Creates an instance under `parent` from a path: nullptr when there is no such template.
    // The instance is attached without keeping its world position, with local position
    // (0, 0, 0), no rotation and unit scale.
    static Node* AddChild(Node& parent, std::string_view templatePath);
    // Creates an instance of a loaded template under `parent`; its local position, rotation
    // and scale stay those of the template.
    static Node* AddChild(Node& parent, const TemplateRef& tpl);
};

}  // namespace fog
