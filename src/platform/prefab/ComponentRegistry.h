#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace fog {

class Node;

template <typename T>
bool HasComponentOf(const Node& node);

// What a component reader may ask while a template is built: errors (reported with the
// template's path) and references to other nodes of the instance, resolved once the whole
// tree exists.
class TemplateBuildContext {
public:
    virtual ~TemplateBuildContext() = default;
    virtual void Error(const std::string& message) = 0;
    // Runs `then` with the node at `path` relative to `from` ("." is `from`, ".." its parent),
    // after the tree is built; reports an error when there is no such node.
    virtual void Resolve(Node& from, const std::string& path, std::function<void(Node&)> then) = 0;
};

// The component types templates may name, each with a reader that adds the component to a
// node from its JSON object. The platform's widgets are registered at start; screens may
// register their own.
class ComponentRegistry {
public:
    using Reader =
        std::function<void(Node& node, const nlohmann::json& desc, TemplateBuildContext& ctx)>;
    // Whether a node carries a component of the type (field bindings are checked with it).
    using Has = std::function<bool(const Node& node)>;
    struct Entry {
        Reader read;
        Has has;
    };

    static void Register(const std::string& type, Reader reader, Has has);
    template <typename T>
    static void Register(const std::string& type, Reader reader) {
        Register(type, std::move(reader), [](const Node& n) { return HasComponentOf<T>(n); });
    }
    static const Entry* Find(const std::string& type);
    static std::vector<std::string> Types();
};

}  // namespace fog

#include "platform/scene/Node.h"

namespace fog {
template <typename T>
bool HasComponentOf(const Node& node) {
    return node.GetComponent<T>() != nullptr;
}
}  // namespace fog
