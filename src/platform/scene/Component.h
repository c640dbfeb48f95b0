#pragma once

namespace fog {

class Node;
class RectTransform;

// Behaviour attached to a node. The frame loop calls Update on the enabled components of
// active nodes; OnEnable/OnDisable follow the node's activity in the hierarchy and the
// component's own switch; Start runs once before the first Update.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *m_node; }
    RectTransform& Rect() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class Node;
    void RunUpdate();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_started = false;
    bool m_live = false;  // OnEnable has run without a matching OnDisable
};

}  // namespace fog
