#pragma once

#include <string>
#include <vector>

#include "platform/prefab/Template.h"

namespace fog {

class Node;

// Builds an instance of a template as a new child of `parent`: nodes, rects, components,
// fields and values, nested templates. References between nodes are resolved once the tree
// exists, and the components wake while the instance is still inactive, so they see a
// complete tree when they are enabled. Problems are logged with the template's path and the
// node's path and collected in `errors`; the instance is built anyway.
class TemplateBuilder {
public:
    static Node* Build(Node& parent, const Template& tpl,
                       std::vector<std::string>* errors = nullptr);
};

}  // namespace fog
