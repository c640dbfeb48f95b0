#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fog {

class Node;

// Scenes by name. A scene is a function that builds its content under the canvas root; loading
// a scene destroys what the previous one built.
class SceneRegistry {
public:
    using Builder = std::function<void(Node& root)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static const Builder* Find(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace fog
