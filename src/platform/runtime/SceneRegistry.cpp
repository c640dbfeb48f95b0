/*
 * Keeps a process-wide map from scene names to builder functions, which App looks up to load a
 * scene.
 */
#include "platform/runtime/SceneRegistry.h"

namespace fog {

namespace {

// Made on first use, so static initialisers may register scenes in any order.
std::map<std::string, SceneRegistry::Builder>& Scenes() {
    static std::map<std::string, SceneRegistry::Builder> scenes;
    return scenes;
}

}  // namespace

// Registering a name again replaces its builder.
void SceneRegistry::Register(const std::string& name, Builder builder) {
    Scenes()[name] = std::move(builder);
}

bool SceneRegistry::Has(const std::string& name) {
    return Scenes().count(name) != 0;
}

// The pointer stays valid while other scenes are registered, because map entries do not move.
const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) {
    const auto it = Scenes().find(name);
    return it == Scenes().end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, builder] : Scenes())
        out.push_back(name);
    return out;
}

}  // namespace fog
