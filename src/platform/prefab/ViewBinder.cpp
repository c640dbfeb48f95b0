#include "platform/prefab/ViewBinder.h"

#include <functional>

#include "platform/base/Logger.h"
#include "platform/prefab/ComponentRegistry.h"

namespace fog {

namespace {

std::string TemplateOf(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const auto* f = n->GetComponent<ViewFields>()) {
            if (!f->templatePath.empty())
                return f->templatePath;
        }
    }
    return "(no template)";
}

}  // namespace

ViewBinder::ViewBinder(Node& node)
    : m_node(node), m_fields(node.GetComponent<ViewFields>()), m_templatePath(TemplateOf(node)) {}

void ViewBinder::Fail(const std::string& what, const std::string& why) {
    const std::string line =
        "Template " + m_templatePath + " (" + m_node.Name() + "): " + what + ": " + why;
    Logger::Error("SYSTEM", "{0}", line);
    m_errors.push_back(line);
}

Node* ViewBinder::FieldNode(std::string_view field) {
    const std::string name(field);
    if (!m_fields || !m_fields->fields.count(name)) {
        Fail(name, "no such field");
        return nullptr;
    }
    const auto& f = m_fields->fields.at(name);
    Node* n = m_node.Find(f.path);
    if (!n)
        Fail(name, "no child '" + f.path + "'");
    return n;
}

Node* ViewBinder::Child(std::string_view path) {
    Node* n = m_node.Find(path);
    if (!n)
        Fail(std::string(path), "no child '" + std::string(path) + "'");
    return n;
}

const nlohmann::json* ViewBinder::Value(std::string_view name) const {
    if (!m_fields)
        return nullptr;
    const auto it = m_fields->values.find(std::string(name));
    return it == m_fields->values.end() ? nullptr : &*it;
}

float ViewBinder::Float(std::string_view name, float fallback) const {
    const auto* v = Value(name);
    return v && v->is_number() ? v->get<float>() : fallback;
}

int ViewBinder::Int(std::string_view name, int fallback) const {
    const auto* v = Value(name);
    return v && v->is_number() ? v->get<int>() : fallback;
}

bool ViewBinder::Bool(std::string_view name, bool fallback) const {
    const auto* v = Value(name);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string ViewBinder::String(std::string_view name, const std::string& fallback) const {
    const auto* v = Value(name);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

std::vector<std::string> ViewBinder::CheckAll(Node& root) {
    std::vector<std::string> errors;
    std::function<void(Node&)> visit = [&](Node& node) {
        if (auto* f = node.GetComponent<ViewFields>()) {
            ViewBinder binder(node);
            for (const auto& [name, field] : f->fields) {
                Node* target = binder.FieldNode(name);
                if (!target || field.type.empty() || field.type == "Node")
                    continue;
                const auto* entry = ComponentRegistry::Find(field.type);
                if (!entry) {
                    binder.Fail(name, "unknown component type '" + field.type + "'");
                } else if (!entry->has(*target)) {
                    binder.Fail(name, "child '" + field.path + "' has no " + field.type);
                }
            }
            errors.insert(errors.end(), binder.Errors().begin(), binder.Errors().end());
        }
        for (Node* child : node.Children())
            visit(*child);
    };
    visit(root);
    return errors;
}

}  // namespace fog
