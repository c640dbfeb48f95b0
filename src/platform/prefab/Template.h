#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace fog {

// A loaded view template: the node tree described by one JSON file (see
// assets/prefabs/README.md for the format), with the path it was loaded by.
struct Template {
    std::string path;  // as asked for: "Prefabs/UI/Chat/ChatWindow"
    nlohmann::json root;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace fog
