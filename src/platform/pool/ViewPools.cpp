/*
 * Keeps a static map from pool name to a container, its templates and the instances built from
 * them. An instance stays listed until its node is destroyed or the pool is dropped, and its
 * `spawned` flag tells whether it is in use. CreatePool has to come before AddPrefab, and a
 * template has to be added before Preload or Spawn can build from it.
 */
#include "platform/pool/ViewPools.h"

#include "platform/base/Logger.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/scene/Node.h"

namespace fog {

std::map<std::string, ViewPools::Pool>& ViewPools::Pools() {
    static std::map<std::string, Pool> pools;
    // Registered once, after the map exists; a static local needs no capture, so the hook reaches
    // the map directly.
    static const int hook = Node::AddDestroyHook([](Node* n) {
        // A destroyed instance (or container) must not be handed out again.
        for (auto& [name, pool] : pools) {
            // The pool and its templates outlive the container, but Create returns nullptr until
            // CreatePool gives a new one.
            if (pool.container == n)
                pool.container = nullptr;
            std::erase_if(pool.instances, [n](const Instance& i) { return i.node == n; });
        }
    });
    (void)hook;
    return pools;
}

void ViewPools::CreatePool(const std::string& pool, Node* container) {
    // For a known pool this replaces just the container; kept instances move under the new one at
    // their next Spawn or Despawn.
    Pools()[pool].container = container;
}

bool ViewPools::HasPool(const std::string& pool) {
    return Pools().count(pool) != 0;
}

bool ViewPools::AddPrefab(const std::string& pool, const std::string& name,
                          const std::string& templatePath) {
    TemplateRef tpl = TemplateLibrary::Load(templatePath);
    if (!tpl)
        return false;
    return AddPrefab(pool, name, std::move(tpl));
}

bool ViewPools::AddPrefab(const std::string& pool, const std::string& name, TemplateRef tpl) {
    auto it = Pools().find(pool);
    if (it == Pools().end() || !tpl) {
        Logger::Error("SYSTEM", "No view pool {0} for {1}", pool, name);
        return false;
    }
    // Reusing a name replaces the template for later builds, while instances already built stay
    // and are still handed out under that name.
    it->second.prefabs[name] = std::move(tpl);
    return true;
}

Node* ViewPools::Create(Pool& pool, const std::string& name) {
    const auto prefab = pool.prefabs.find(name);
    if (prefab == pool.prefabs.end() || !pool.container)
        return nullptr;
    Node* node = TemplateBuilder::Build(*pool.container, *prefab->second);
    node->SetName(name);
    // New entries start as free and go at the end, which Spawn counts on.
    pool.instances.push_back({node, name, false});
    return node;
}

void ViewPools::Preload(const std::string& pool, const std::string& name, int count) {
    auto it = Pools().find(pool);
    if (it == Pools().end())
        return;
    // The count comes on top of what is kept: preloading 3 twice leaves 6 instances.
    for (int i = 0; i < count; ++i) {
        if (Node* n = Create(it->second, name))
            n->SetActive(false);
    }
}

Node* ViewPools::Spawn(const std::string& pool, const std::string& name) {
    auto it = Pools().find(pool);
    if (it == Pools().end()) {
        Logger::Error("SYSTEM", "No view pool {0}", pool);
        return nullptr;
    }
    Pool& p = it->second;
    for (Instance& i : p.instances) {
        if (!i.spawned && i.name == name) {
            i.spawned = true;
            // The parent can differ when the node was moved while in use or the pool was given
            // another container.
            if (i.node->Parent() != p.container && p.container)
                i.node->SetParent(p.container, false);
            i.node->SetActive(true);
            return i.node;
        }
    }
    Node* node = Create(p, name);
    if (!node) {
        Logger::Error("SYSTEM", "View pool {0} has no template {1}", pool, name);
        return nullptr;
    }
    // Create has just appended this entry, so back() is the one for `node`.
    p.instances.back().spawned = true;
    node->SetActive(true);
    return node;
}

bool ViewPools::Despawn(const std::string& pool, Node* instance) {
    auto it = Pools().find(pool);
    if (it != Pools().end()) {
        for (Instance& i : it->second.instances) {
            if (i.node != instance)
                continue;
            // Already given back: a repeated call succeeds and changes nothing.
            if (!i.spawned)
                return true;
            i.spawned = false;
            instance->SetActive(false);
            if (it->second.container && instance->Parent() != it->second.container) {
                instance->SetParent(it->second.container, false);
            }
            return true;
        }
    }
    // Reached for an unknown pool, a foreign node or nullptr, hence the check before Name().
    Logger::Error("SYSTEM", "{0} is not an instance of view pool {1}",
                  instance ? instance->Name() : std::string("(none)"), pool);
    return false;
}

bool ViewPools::IsSpawned(const std::string& pool, const Node* instance) {
    auto it = Pools().find(pool);
    if (it == Pools().end())
        return false;
    for (const Instance& i : it->second.instances) {
        if (i.node == instance)
            return i.spawned;
    }
    return false;
}

int ViewPools::SpawnedCount(const std::string& pool) {
    auto it = Pools().find(pool);
    if (it == Pools().end())
        return 0;
    int n = 0;
    for (const Instance& i : it->second.instances)
        n += i.spawned ? 1 : 0;
    return n;
}

// Counts instances in use and free alike: after preloading 3 and spawning 1 of them this gives 3,
// and SpawnedCount gives 1.
int ViewPools::KeptCount(const std::string& pool) {
    auto it = Pools().find(pool);
    return it == Pools().end() ? 0 : static_cast<int>(it->second.instances.size());
}

void ViewPools::RemovePool(const std::string& pool) {
    // Instances still in use lose their record, so a later Despawn of them is logged and returns
    // false.
    Pools().erase(pool);
}

void ViewPools::Clear() {
    Pools().clear();
}

}  // namespace fog
