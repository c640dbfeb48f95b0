#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

namespace fog {

// One object of the scene tree: a name, a rect transform, components and children. Parents
// own their children; later siblings are drawn on top of earlier ones. A destroyed node leaves
// the tree at once and is freed at the end of the frame, so pointers held by callbacks of the
// same frame stay valid.
class Node {
public:
    explicit Node(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A new child at the last sibling position, with the default rect (centre anchors, 100×100).
    Node* CreateChild(std::string name);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    RectTransform& Rect() { return m_rect; }
    const RectTransform& Rect() const { return m_rect; }

    // --- tree
    Node* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    Node* Child(std::size_t index) const;
    std::vector<Node*> Children() const;
    // Moves the node under a new parent at its last sibling position (nothing happens for its
    // own parent). With worldPositionStays the world position, rotation and scale are kept;
    // otherwise the local values are. A null parent means the root of the node's tree.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    // A position past the last sibling means the last; a negative one means the first.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsDescendantOf(const Node* ancestor) const;
    // "A/B/C" from this node by child names (the first child of each name); nullptr if absent.
    Node* Find(std::string_view path) const;
    // The first node of that name in the subtree below this one (breadth first).
    Node* FindDeep(std::string_view name) const;
    // Slash-joined names from the root down to this node.
    std::string Path() const;

    // --- activity
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    // This node's component, else the first in the subtree (depth first, children in order).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : m_children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        for (const auto& child : m_children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->m_parent) {
            if (T* t = n->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // --- life
    // Takes the node out of the tree now; it is freed at the next FlushDestroyed.
    static void Destroy(Node* node);
    static void FlushDestroyed();
    bool IsDestroyed() const { return m_destroyed; }
    // Called for every node that is destroyed (node tweens use it to die with their node).
    static int AddDestroyHook(std::function<void(Node*)> hook);
    static void RemoveDestroyHook(int id);

    // Between these, added components are not woken (Awake, OnEnable) until the end, in the
    // order they were added: a template instance wakes once it is complete. Pairs nest.
    static void BeginDeferredAwake();
    static void EndDeferredAwake();

    // Runs Update on the enabled components of this node and its active descendants.
    void UpdateTree();

private:
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> component);
    void SyncComponentLife(Component& component);
    void SyncSubtreeLife();
    void DetachFromParent(std::unique_ptr<Node>& out);
    void MarkDestroyed();

    std::string m_name;
    RectTransform m_rect;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_destroyed = false;
};

}  // namespace fog
