#pragma once

#include <string>
#include <vector>

#include "platform/prefab/Template.h"

namespace fog {

class Node;

// Builds an instance of a template as a new child of `parent`: nodes, rects, components,
// fields and values, nested templates. References between nodes are resolved once the tree
// exists; then the components wake (Awake, in the order they were added) and the instance is
// activated, so every component sees the complete, wired tree. Problems are logged with the
// template's path and the node's path and collected in `errors`; the instance is built anyway.
class TemplateBuilder {
public:
    static Node* Build(Node& parent, const Template& tpl,
                       std::vector<std::string>* errors = nullptr);
};

}  // namespace fog
