#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/prefab/Template.h"

namespace fog {

class Node;

// Named pools of named view templates. Spawning takes a kept inactive instance of that name
// (or creates one) under the pool's container and activates it; despawning deactivates it,
// moves it back under the container and keeps it for the next spawn.
class ViewPools {
public:
    // Creates (or re-targets) a pool whose instances live under `container`.
    static void CreatePool(const std::string& pool, Node* container);
    static bool HasPool(const std::string& pool);
    // Adds a template to a pool by its path (loaded at once; false when it cannot be).
    static bool AddPrefab(const std::string& pool, const std::string& name,
                          const std::string& templatePath);
    static bool AddPrefab(const std::string& pool, const std::string& name, TemplateRef tpl);
    // Instances created ahead, so that the first spawns do not build templates.
    static void Preload(const std::string& pool, const std::string& name, int count);

    // An active instance, or nullptr (logged) for an unknown pool or name.
    static Node* Spawn(const std::string& pool, const std::string& name);
    // Gives an instance back (false, and logged, when it is not one of the pool's).
    static bool Despawn(const std::string& pool, Node* instance);
    static bool IsSpawned(const std::string& pool, const Node* instance);
    static int SpawnedCount(const std::string& pool);
    static int KeptCount(const std::string& pool);

    // Forgets a pool (its container's nodes are left to their owner); all pools with no pool.
    static void RemovePool(const std::string& pool);
    static void Clear();

private:
    struct Instance {
        Node* node;
        std::string name;
        bool spawned;
    };
    struct Pool {
        Node* container = nullptr;
        std::map<std::string, TemplateRef> prefabs;
        std::vector<Instance> instances;
    };
    static std::map<std::string, Pool>& Pools();
    static Node* Create(Pool& pool, const std::string& name);
};

}  // namespace fog
