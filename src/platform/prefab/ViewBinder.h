#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefab/ViewFields.h"
#include "platform/scene/Node.h"

namespace fog {

// Binds a view's widgets to the nodes of its instance by field name. Every failed binding is
// logged as an error that names the template, the field and the missing child or component,
// and remembered, so a view can check Ok() once after binding everything.
class ViewBinder {
public:
    // `node` is the view's node; its fields and values come from its ViewFields, if any.
    explicit ViewBinder(Node& node);

    Node& GetNode() const { return m_node; }
    const std::string& TemplatePath() const { return m_templatePath; }

    // The node of a field (its path from the view's node).
    Node* FieldNode(std::string_view field);
    // The component T on the node of a field.
    template <typename T>
    T* Field(std::string_view field) {
        Node* n = FieldNode(field);
        if (!n)
            return nullptr;
        T* t = n->GetComponent<T>();
        if (!t)
            Fail(std::string(field), "child '" + n->Name() + "' has no such component");
        return t;
    }
    // The nodes of a list field, in order (missing children are reported and left out).
    std::vector<Node*> FieldNodes(std::string_view field);
    template <typename T>
    std::vector<T*> FieldList(std::string_view field) {
        std::vector<T*> out;
        for (Node* n : FieldNodes(field)) {
            if (T* t = n->GetComponent<T>()) {
                out.push_back(t);
            } else {
                Fail(std::string(field), "child '" + n->Name() + "' has no such component");
            }
        }
        return out;
    }
    // The node at a path from the view's node (no field entry needed).
    Node* Child(std::string_view path);
    template <typename T>
    T* Child(std::string_view path) {
        Node* n = Child(path);
        if (!n)
            return nullptr;
        T* t = n->GetComponent<T>();
        if (!t)
            Fail(std::string(path), "child '" + std::string(path) + "' has no such component");
        return t;
    }

    // Editor-set values; the fallback when absent (not an error).
    float Float(std::string_view name, float fallback = 0.0f) const;
    int Int(std::string_view name, int fallback = 0) const;
    bool Bool(std::string_view name, bool fallback = false) const;
    std::string String(std::string_view name, const std::string& fallback = {}) const;
    const nlohmann::json* Value(std::string_view name) const;

    bool Ok() const { return m_errors.empty(); }
    const std::vector<std::string>& Errors() const { return m_errors; }

    // Checks every field of every node of an instance against its type (the template test).
    static std::vector<std::string> CheckAll(Node& instanceRoot);

private:
    void Fail(const std::string& what, const std::string& why);

    Node& m_node;
    const ViewFields* m_fields = nullptr;
    std::string m_templatePath;
    std::vector<std::string> m_errors;
};

}  // namespace fog
